// A small deterministic synthesiser for short effects: gliding tones, bells, swept noise and
// arpeggios mixed into a mono buffer, then handed to the mixer as an AudioClip.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Shared.h"

namespace engine {

struct AudioClip;

namespace synth {

constexpr int kRate = 22050;  // plenty for effects, and half the work of the output rate

enum class Wave { Sine, Triangle, Square };

// Attack, then an exponential fall with time constant `decay`; `release` fades the end to
// zero so a note never stops with a click.
struct Env {
  double attack = 0.004;
  double decay = 0.15;
  double release = 0.02;
};

// Equal-tempered note: 0 = A4 (440 Hz), +12 per octave.
double Note(double semitonesFromA4);
// Note names as semitones from A4.
namespace n {
constexpr double G3 = -14, C4 = -9, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2, C5 = 3, D5 = 5, E5 = 7, F5 = 8,
                 G5 = 10, A5 = 12, B5 = 14, C6 = 15, D6 = 17, E6 = 19, G6 = 22, C7 = 27;
}

class Sound {
 public:
  explicit Sound(double seconds);

  double Seconds() const { return double(s_.size()) / kRate; }
  const std::vector<float>& Samples() const { return s_; }

  // A tone gliding exponentially from f0 to f1 Hz over its length.
  void Tone(double start, double length, double f0, double f1, double amp, Env env, Wave wave = Wave::Sine);
  // A bell: a few partials, the higher ones dying faster.
  void Bell(double start, double length, double f, double amp, double decay = 0.25);
  // Noise through a two-pole band-pass whose centre sweeps from c0 to c1 Hz; q > 0.5 narrows it.
  void Noise(double start, double length, double c0, double c1, double q, double amp, Env env);
  // A quick run of bell notes `gap` seconds apart; the last rings to the end with decay `ring`.
  void Arpeggio(double start, std::initializer_list<double> notes, double gap, double amp, double ring);
  // `count` high, short pings spread over `span` seconds, placed by `seed`: glitter.
  void Sparkle(double start, double span, int count, double amp, unsigned seed);
  // Scales the loudest sample to `peak`.
  void Normalise(double peak);

  // The buffer as a clip of this rate; the sound is left empty.
  Shared<AudioClip> TakeClip(const std::string& name);

 private:
  std::vector<float> s_;
  std::vector<float> env_;  // scratch: the current note's envelope
  std::uint64_t seed_ = 0x9E3779B97F4A7C15ull;  // fixed: the same recipe gives the same samples
};

}  // namespace synth
}  // namespace engine
