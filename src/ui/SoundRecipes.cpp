// The game's sound effects: each recipe mixes the synthesiser's voices into a short clip.
// Nothing here is random, so a sound is the same on every run and every target.
#include "ui/SoundRecipes.h"

#include <string>

#include "engine/audio/Audio.h"

using namespace engine;
using namespace engine::synth;

namespace {

// --- the sounds ----------------------------------------------------------------------

Sound PutItem() {
  // Lengths are in seconds. The thud lasts the whole clip, while the click and the knock only
  // colour its first 0.03 and 0.04.
  Sound s(0.10);
  s.Noise(0, 0.03, 1400, 500, 0.8, 0.9, Env{0.001, 0.008, 0.005});          // the click of wood
  s.Tone(0, 0.10, 190, 95, 0.9, Env{0.002, 0.035, 0.02});                    // the thud beneath
  s.Tone(0, 0.04, 720, 640, 0.25, Env{0.001, 0.012, 0.01}, Wave::Triangle);  // a hollow knock
  // Normalise comes last in each recipe because it levels the finished mix; a voice added after it
  // would escape that level.
  s.Normalise(0.8);
  return s;
}

// Noise and tone both slide downwards, the reverse of Rotate, where both rise.
Sound BlockBack() {
  Sound s(0.13);
  s.Noise(0, 0.13, 2600, 500, 1.2, 0.8, Env{0.02, 0.05, 0.03});
  s.Tone(0, 0.11, 700, 330, 0.35, Env{0.005, 0.05, 0.03}, Wave::Triangle);
  s.Normalise(0.6);
  return s;
}

Sound Rotate() {
  Sound s(0.11);
  s.Noise(0, 0.11, 1200, 4200, 1.5, 0.7, Env{0.03, 0.04, 0.03});
  s.Tone(0, 0.09, 520, 820, 0.2, Env{0.01, 0.04, 0.03});
  s.Normalise(0.5);
  return s;
}

Sound Click() {
  Sound s(0.05);
  s.Tone(0, 0.05, 1300, 950, 0.8, Env{0.001, 0.012, 0.01}, Wave::Triangle);
  s.Noise(0, 0.008, 4000, 3000, 0.7, 0.3, Env{0.0005, 0.003, 0.002});
  s.Normalise(0.6);
  return s;
}

// The second note enters 0.02 late and lasts 0.06, so both end with the clip at 0.08.
Sound Tap() {
  Sound s(0.08);
  s.Tone(0, 0.08, Note(n::A5), Note(n::A5), 0.7, Env{0.002, 0.025, 0.02});
  s.Tone(0.02, 0.06, Note(n::E6), Note(n::E6), 0.4, Env{0.002, 0.02, 0.02});
  s.Normalise(0.6);
  return s;
}

Sound CountScore() {
  Sound s(0.035);
  s.Tone(0, 0.035, 1900, 1800, 0.6, Env{0.001, 0.008, 0.01});
  s.Normalise(0.45);
  return s;
}

Sound ShakeCup() {
  Sound s(0.34);
  // A fixed seed keeps the rattle identical on each run; the unsigned multiplication wraps by
  // definition, so the sequence is the same wherever unsigned has 32 bits.
  unsigned seed = 7;
  for (int i = 0; i < 11; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Each knock is up to 0.012 late on a 0.028 grid, so knocks never swap order. The last ends by
    // 0.28 + 0.012 + 0.03 = 0.322, inside the 0.34 clip.
    double when = 0.028 * i + 0.004 * ((seed >> 16) % 4);
    // Centres run from 2200 to 3700 in steps of 300. The first pass gives seed 3429651764, hence
    // no delay and a centre of 2500 that falls to 2000.
    double centre = 2200 + 300 * ((seed >> 8) % 6);
    s.Noise(when, 0.03, centre, centre * 0.8, 2.5, i % 2 ? 0.7 : 1.0, Env{0.001, 0.007, 0.01});
  }
  s.Normalise(0.6);
  return s;
}

// The second bell starts at 0.09 and lasts 0.33, so both bells end together at 0.42.
Sound Gift() {
  Sound s(0.42);
  s.Bell(0.0, 0.42, Note(n::C6), 0.7, 0.2);
  s.Bell(0.09, 0.33, Note(n::G6), 0.55, 0.18);
  s.Sparkle(0.12, 0.2, 4, 0.12, 3);
  s.Normalise(0.7);
  return s;
}

// `level` must be 0, 1 or 2: it indexes `lengths` unchecked before the switch, so the default case
// stands for level 2. A higher level is longer and fuller: level 2 lasts 0.38 with four notes,
// noise at 0.08 + 0.06 = 0.14 and a sparkle count of 3 + 4 = 7.
Sound Eat(int level) {
  static const double lengths[] = {0.24, 0.3, 0.38};
  Sound s(lengths[level]);
  switch (level) {
    case 0: s.Arpeggio(0, {n::E5, n::B5}, 0.055, 0.6, 0.12); break;
    case 1: s.Arpeggio(0, {n::E5, n::G5, n::B5}, 0.05, 0.6, 0.13); break;
    default: s.Arpeggio(0, {n::E5, n::G5, n::B5, n::E6}, 0.045, 0.6, 0.15); break;
  }
  s.Noise(0, s.Seconds(), 6000, 3500, 1.0, 0.08 + 0.03 * level, Env{0.01, 0.06, 0.04});
  s.Sparkle(0.04, s.Seconds() * 0.5, 3 + 2 * level, 0.1, 11 + level);
  s.Normalise(0.7);
  return s;
}

// `level` has the same 0 to 2 range as in Eat, for the same reason.
Sound Praise(int level) {
  static const double lengths[] = {0.38, 0.46, 0.56};
  Sound s(lengths[level]);
  switch (level) {
    case 0: s.Arpeggio(0, {n::C5, n::E5, n::G5}, 0.07, 0.6, 0.16); break;
    case 1: s.Arpeggio(0, {n::C5, n::E5, n::G5, n::C6}, 0.065, 0.6, 0.18); break;
    default:
      s.Arpeggio(0, {n::C5, n::E5, n::G5, n::C6, n::E6}, 0.06, 0.55, 0.2);
      // Two held tones under the top level's arpeggio; starting at 0.24 and lasting 0.32, they end
      // exactly with the 0.56 clip.
      s.Tone(0.24, 0.32, Note(n::G5), Note(n::G5), 0.18, Env{0.01, 0.16, 0.08}, Wave::Triangle);
      s.Tone(0.24, 0.32, Note(n::C5), Note(n::C5), 0.18, Env{0.01, 0.16, 0.08}, Wave::Triangle);
      break;
  }
  s.Sparkle(0.15, s.Seconds() * 0.45, 3 + 2 * level, 0.1, 21 + level);
  s.Normalise(0.75);
  return s;
}

Sound StartLevel() {
  Sound s(0.36);
  double t = 0;
  // Notes last 0.1 but start 0.07 apart, so neighbours overlap by 0.03. After three of them t is
  // 0.21, which leaves the closing bell 0.15.
  for (double note : {n::G4, n::C5, n::E5}) {
    s.Tone(t, 0.1, Note(note), Note(note), 0.5, Env{0.003, 0.05, 0.02}, Wave::Triangle);
    s.Bell(t, 0.1, Note(note + 12), 0.15, 0.04);
    t += 0.07;
  }
  s.Bell(t, 0.36 - t, Note(n::G5), 0.55, 0.1);
  s.Normalise(0.7);
  return s;
}

Sound Gameover() {
  Sound s(0.62);
  double t = 0;
  // Each note sags slightly from its own pitch. Three steps of 0.15 bring t to 0.45, and the two
  // closing tones fill the remaining 0.17.
  for (double note : {n::G4, n::E4, n::C4}) {
    s.Tone(t, 0.18, Note(note), Note(note - 0.3), 0.55, Env{0.006, 0.09, 0.04}, Wave::Triangle);
    t += 0.15;
  }
  s.Tone(t, 0.62 - t, Note(n::G3), Note(n::G3 - 1.0), 0.6, Env{0.01, 0.16, 0.1}, Wave::Triangle);
  s.Tone(t, 0.62 - t, Note(n::C4), Note(n::C4 - 1.0), 0.25, Env{0.01, 0.14, 0.1});
  s.Normalise(0.7);
  return s;
}

Sound NewHighScore() {
  Sound s(0.72);
  double t = 0;
  for (double note : {n::G4, n::G4, n::C5, n::E5, n::G5}) {
    s.Tone(t, 0.09, Note(note), Note(note), 0.45, Env{0.003, 0.05, 0.02}, Wave::Square);
    s.Bell(t, 0.09, Note(note), 0.3, 0.05);
    t += 0.075;
  }
  // Five steps of 0.075 put t at 0.375, leaving 0.345. The next loop does not advance t, so its
  // four notes sound together as a chord.
  double rest = 0.72 - t;
  for (double note : {n::C5, n::E5, n::G5, n::C6}) {
    s.Tone(t, rest, Note(note), Note(note), 0.22, Env{0.008, 0.22, 0.1}, Wave::Triangle);
  }
  s.Bell(t, rest, Note(n::C6), 0.3, 0.2);
  s.Sparkle(t, 0.25, 6, 0.1, 41);
  s.Normalise(0.75);
  return s;
}

// --- the table -----------------------------------------------------------------------

struct Recipe {
  // Compared with its case: "blockBack" and "click" start with a small letter, unlike the
  // functions that make them.
  const char* name;
  // A plain function pointer: the table's lambdas capture nothing, so they convert to it and can
  // fix the level of Eat or Praise.
  Sound (*make)();
};
// In the order of their names, as the list of recipes gives them.
constexpr Recipe kRecipes[] = {
    {"Amazing", [] { return Praise(2); }},
    {"Eat0", [] { return Eat(0); }},
    {"Eat1", [] { return Eat(1); }},
    {"Eat2", [] { return Eat(2); }},
    {"Excellent", [] { return Praise(1); }},
    {"Gameover", Gameover},
    {"InGameMusic", InGameMusic},
    {"MenuMusic", MenuMusic},
    {"NewHighScore", NewHighScore},
    {"Perfect", [] { return Praise(0); }},
    {"PutItem", PutItem},
    {"ShakeCup", ShakeCup},
    {"StartLevel", StartLevel},
    {"blockBack", BlockBack},
    {"click", Click},
    {"countScore", CountScore},
    {"gift", Gift},
    {"rotate", Rotate},
    {"tap", Tap},
};

}  // namespace

// Built from the table on the first call and kept, so the returned reference stays valid between
// calls.
const std::vector<std::string>& SoundRecipeNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const Recipe& r : kRecipes) v.push_back(r.name);
    return v;
  }();
  return names;
}

// Synthesises afresh on each call and keeps nothing; a caller that plays the sound repeatedly
// should hold on to the result.
Sound MakeSound(const std::string& name) {
  for (const Recipe& r : kRecipes)
    if (name == r.name) return r.make();
  return Sound(0);
}

// Registers makers, not samples: the recipe runs only when the library calls the lambda, which
// holds its own copy of the name.
void RegisterSoundRecipes() {
  for (const Recipe& r : kRecipes)
    AudioLibrary::Register(r.name,
                           [name = std::string(r.name), make = r.make] { return make().TakeClip(name); });
}
