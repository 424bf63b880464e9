// The game's registrations with the engine's services, called once with the game's scenes.
#include "ui/GameServices.h"

#include "ui/SoundRecipes.h"

void RegisterGameServices() { RegisterSoundRecipes(); }
