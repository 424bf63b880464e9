// The game's sound effects as synthesis recipes, made in the game when first played (and by
// sfx_tool into WAV files for listening).
#pragma once
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

// Every recipe's name, as the sound table and the game code ask for it.
const std::vector<std::string>& SoundRecipeNames();
// The named sound's samples; an empty sound for a name that is not a recipe.
engine::synth::Sound MakeSound(const std::string& name);
// The music loops (MusicRecipes.cpp).
engine::synth::Sound MenuMusic();
engine::synth::Sound InGameMusic();
// Registers every recipe with the AudioLibrary under its name.
void RegisterSoundRecipes();
