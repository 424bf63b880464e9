// Small synthesiser for the game's sound effects: tones, bells and filtered noise mixed
// into a mono buffer at 22050 Hz. Everything is deterministic (fixed-seed noise).
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

enum class Wave { Sine, Triangle, Square };

// Attack, then an exponential fall with time constant `decay`; `release` fades the end to
// zero so a note never stops with a click.
struct Env {
  double attack = 0.004;
  double decay = 0.15;
  double release = 0.02;
};

// Equal-tempered note: 0 = A4 (440 Hz), +12 per octave.
inline double Note(double semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }
// Handy names for the notes the jingles use.
namespace n {
constexpr double G3 = -14, C4 = -9, E4 = -5, F4 = -4, G4 = -2, A4 = 0, B4 = 2, C5 = 3, D5 = 5, E5 = 7, F5 = 8,
                 G5 = 10, A5 = 12, B5 = 14, C6 = 15, D6 = 17, E6 = 19, G6 = 22, C7 = 27;
}

class Sound {
 public:
  explicit Sound(double seconds) : s_(size_t(seconds * kRate), 0.f) {}

  double Seconds() const { return double(s_.size()) / kRate; }
  std::vector<float>& Samples() { return s_; }

  // A tone gliding exponentially from f0 to f1 over its length.
  void Tone(double start, double length, double f0, double f1, double amp, Env env, Wave wave = Wave::Sine) {
    size_t a = size_t(start * kRate), count = size_t(length * kRate);
    double phase = 0;
    for (size_t i = 0; i < count && a + i < s_.size(); ++i) {
      double t = double(i) / kRate;
      double f = f0 * std::pow(f1 / f0, t / length);
      phase += f / kRate;
      phase -= std::floor(phase);
      s_[a + i] += float(amp * Envelope(t, length, env) * Osc(wave, phase));
    }
  }

  // A bell: a few partials, the higher ones dying faster, for chimes and sparkles.
  void Bell(double start, double length, double f, double amp, double decay = 0.25) {
    static constexpr double ratio[] = {1.0, 2.0, 3.01, 4.2};
    static constexpr double gain[] = {1.0, 0.35, 0.12, 0.06};
    for (int p = 0; p < 4; ++p) {
      if (f * ratio[p] > kRate * 0.45) break;
      Tone(start, length, f * ratio[p], f * ratio[p], amp * gain[p], Env{0.002, decay / (1 + p), 0.03});
    }
  }

  // Noise through a two-pole band-pass whose centre sweeps from c0 to c1 Hz; q > 0.5 narrows it.
  void Noise(double start, double length, double c0, double c1, double q, double amp, Env env) {
    size_t a = size_t(start * kRate), count = size_t(length * kRate);
    double low = 0, band = 0;
    for (size_t i = 0; i < count && a + i < s_.size(); ++i) {
      double t = double(i) / kRate;
      double c = c0 * std::pow(c1 / c0, t / length);
      double f = 2 * std::sin(kPi * std::min(c, kRate * 0.2) / kRate);
      double x = NextNoise();
      low += f * band;
      double high = x - low - band / q;
      band += f * high;
      s_[a + i] += float(amp * Envelope(t, length, env) * band);
    }
  }

  // Scales the loudest sample to `peak`.
  void Normalise(double peak) {
    float m = 0;
    for (float v : s_) m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    for (float& v : s_) v = float(v * peak / m);
  }

 private:
  static double Envelope(double t, double length, const Env& e) {
    double g = t < e.attack ? t / e.attack : std::exp(-(t - e.attack) / e.decay);
    double left = length - t;
    if (left < e.release) g *= left / e.release;
    return g;
  }
  static double Osc(Wave w, double phase) {
    switch (w) {
      case Wave::Sine: return std::sin(2 * kPi * phase);
      case Wave::Triangle: return 4 * std::fabs(phase - 0.5) - 1;
      case Wave::Square: return phase < 0.5 ? 0.6 : -0.6;
    }
    return 0;
  }
  double NextNoise() {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 7;
    seed_ ^= seed_ << 17;
    return double(seed_ >> 11) / double(1ull << 53) * 2 - 1;
  }

  std::vector<float> s_;
  std::uint64_t seed_ = 0x9E3779B97F4A7C15ull;
};

// 16-bit mono PCM WAV bytes. Each block of samples keeps about `bits` significant bits
// relative to its own peak: quiet tails keep their detail, and the constant low bits make
// the files pack far smaller for the web.
std::vector<std::uint8_t> EncodeWav(const std::vector<float>& samples, int bits = 8);

}  // namespace sfx
