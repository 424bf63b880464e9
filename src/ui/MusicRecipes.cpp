// The two music loops, made by the synthesiser like the effects: a calm loop for the home
// screen and a livelier one under play. Each bar's notes die out before the loop point.
#include <algorithm>

#include "ui/SoundRecipes.h"

using namespace engine::synth;

namespace {

// One chord per bar: a soft pad of triangle tones under a slow bell arpeggio.
struct Bar {
  double root;
  double third;
  double fifth;
};

Sound Loop(const Bar* bars, int count, double barSeconds, int stepsPerBar, double bellAmp, double padAmp,
           double bassAmp) {
  Sound s(barSeconds * count);
  const double step = barSeconds / stepsPerBar;
  for (int b = 0; b < count; ++b) {
    const double t0 = b * barSeconds;
    const Bar& c = bars[b];
    for (double note : {c.root, c.third, c.fifth})
      s.Tone(t0, barSeconds, Note(note), Note(note), padAmp, Env{0.35, barSeconds * 0.6, 0.3}, Wave::Triangle);
    s.Tone(t0, barSeconds * 0.9, Note(c.root - 12), Note(c.root - 12), bassAmp, Env{0.02, barSeconds * 0.4, 0.2});
    const double pattern[] = {c.root + 12, c.fifth + 12, c.third + 12, c.fifth + 12,
                              c.root + 24, c.fifth + 12, c.third + 12, c.fifth};
    for (int k = 0; k < stepsPerBar; ++k) {
      double at = t0 + k * step;
      double len = std::min(step * 3, s.Seconds() - at);
      s.Bell(at, len, Note(pattern[k % 8]), bellAmp * (k % 4 == 0 ? 1.0 : 0.7), 0.35);
    }
  }
  return s;
}

}  // namespace

Sound MenuMusic() {
  // C - Am - F - G, slow.
  const Bar bars[] = {{n::C5 - 12, n::E5 - 12, n::G5 - 12},
                      {n::A4, n::C5, n::E5},
                      {n::F4, n::A4, n::C5},
                      {n::G4, n::B4, n::D5}};
  Sound s = Loop(bars, 4, 2.4, 8, 0.22, 0.07, 0.16);
  s.Normalise(0.55);
  return s;
}

Sound InGameMusic() {
  // Am - F - C - G, a little quicker and brighter.
  const Bar bars[] = {{n::A4, n::C5, n::E5},
                      {n::F4, n::A4, n::C5},
                      {n::C5 - 12, n::E5 - 12, n::G5 - 12},
                      {n::G4, n::B4, n::D5}};
  Sound s = Loop(bars, 4, 2.0, 8, 0.2, 0.06, 0.18);
  s.Normalise(0.5);
  return s;
}
