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

struct MusicPiece;

// A music loop made a part at a time (a bar's chord, then its bells; then the level), so that
// making one never holds a frame for long. The samples are those of the loop made whole.
class MusicMaker {
 public:
  static bool Makes(const std::string& name);  // a music recipe's name
  explicit MusicMaker(const std::string& name);
  bool Done() const;
  void Step();
  engine::synth::Sound Take();
  const char* Name() const;  // the recipe's

 private:
  const MusicPiece* piece_;
  engine::synth::Sound sound_;
  int part_ = 0;
};

// Registers every recipe with the AudioLibrary under its name.
void RegisterSoundRecipes();
