// The game's registrations with the engine's services, called once with the game's scenes.
#include "ui/GameServices.h"

#include "ui/PopupDailyGift.h"
#include "ui/SoundRecipes.h"

void RegisterGameServices() {
  RegisterSoundRecipes();
  PopupDailyGift::ForgetOffers();  // each run offers the day's gift afresh
}
