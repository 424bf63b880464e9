// The synthesiser's voices. Glides, decays and steady sines advance by a multiplication a
// sample instead of a pow, exp or sin each, so even the longest jingle takes well under a frame.
// The few transcendental calls are the float ones: their error is about a cent of pitch over
// a glide, and the web build then carries no double-precision pow, exp or sin (2 KB).
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace engine::synth {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Exp(double x) { return double(std::exp(float(x))); }
double Sin(double x) { return double(std::sin(float(x))); }
double Cos(double x) { return double(std::cos(float(x))); }
double Pow(double x, double y) { return double(std::pow(float(x), float(y))); }

// The envelope of a note of `count` samples into `out`, in three branch-free runs (attack,
// fall, fall with the release fade). Returns how many samples are worth computing: past the
// attack the envelope only falls, and below -100 dB of `scale` the rest is silence.
size_t FillEnvelope(const Env& e, size_t count, double scale, std::vector<float>& out) {
  out.resize(count);
  const double attack = e.attack * kRate, release = e.release * kRate;
  const size_t attackEnd = std::min(count, size_t(std::ceil(attack)));
  const size_t releaseStart = std::max(attackEnd, size_t(std::max(0.0, std::floor(double(count) - release) + 1)));
  size_t i = 0;
  for (; i < attackEnd; ++i) out[i] = float(double(i) / attack);
  const double step = Exp(-1.0 / (e.decay * kRate));
  double fall = Exp(-(double(attackEnd) - attack) / (e.decay * kRate));
  const double quiet = 1e-5 / std::max(scale, 1e-12);
  for (; i < releaseStart; ++i, fall *= step) {
    if (fall < quiet) return i;
    out[i] = float(fall);
  }
  for (; i < count; ++i, fall *= step) {
    if (fall < quiet) return i;
    out[i] = float(fall * (double(count) - double(i)) / release);
  }
  return count;
}

double Osc(Wave w, double phase) {
  switch (w) {
    case Wave::Sine: return Sin(2 * kPi * phase);
    case Wave::Triangle: return 4 * std::fabs(phase - 0.5) - 1;
    case Wave::Square: return phase < 0.5 ? 0.6 : -0.6;
  }
  return 0;
}

}  // namespace

double Note(double semitonesFromA4) { return 440.0 * Pow(2.0, semitonesFromA4 / 12.0); }

Sound::Sound(double seconds) : s_(size_t(std::max(0.0, seconds) * kRate), 0.f) {}

void Sound::Tone(double start, double length, double f0, double f1, double amp, Env env, Wave wave) {
  const size_t a = size_t(start * kRate), count = size_t(length * kRate);
  if (count == 0 || a >= s_.size() || f0 <= 0 || f1 <= 0) return;
  const size_t end = std::min(FillEnvelope(env, count, amp, env_), s_.size() - a);
  const float* g = env_.data();
  float* out = s_.data() + a;
  if (wave == Wave::Sine && f0 == f1) {
    // A steady sine (bells, chords) turns a phasor instead of calling sin each sample.
    const double w = 2 * kPi * f0 / kRate, rc = Cos(w), rs = Sin(w);
    double c = rc, s = rs;
    for (size_t i = 0; i < end; ++i) {
      out[i] += float(amp * g[i] * s);
      const double next = c * rc - s * rs;
      s = s * rc + c * rs;
      c = next;
    }
    return;
  }
  const double glide = Pow(f1 / f0, 1.0 / (length * kRate));
  double step = f0 / kRate, phase = 0;
  for (size_t i = 0; i < end; ++i) {
    phase += step;
    phase -= std::floor(phase);
    step *= glide;
    out[i] += float(amp * g[i] * Osc(wave, phase));
  }
}

void Sound::Bell(double start, double length, double f, double amp, double decay) {
  static constexpr double ratio[] = {1.0, 2.0, 3.01, 4.2};
  static constexpr double gain[] = {1.0, 0.35, 0.12, 0.06};
  for (int p = 0; p < 4; ++p) {
    if (f * ratio[p] > kRate * 0.45) break;  // partials above the band would fold back
    Tone(start, length, f * ratio[p], f * ratio[p], amp * gain[p], Env{0.002, decay / (1 + p), 0.03});
  }
}

void Sound::Noise(double start, double length, double c0, double c1, double q, double amp, Env env) {
  const size_t a = size_t(start * kRate), count = size_t(length * kRate);
  if (count == 0 || a >= s_.size() || c0 <= 0 || c1 <= 0 || q <= 0) return;
  const size_t end = std::min(FillEnvelope(env, count, amp * std::max(1.0, q), env_), s_.size() - a);
  const float* g = env_.data();
  const double sweep = Pow(c1 / c0, 1.0 / (length * kRate));
  auto next = [this] {
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 7;
    seed_ ^= seed_ << 17;
    return double(seed_ >> 11) / double(1ull << 53) * 2 - 1;
  };
  double centre = c0, low = 0, band = 0;
  size_t i = 0;
  for (; i < end; ++i) {
    // The state-variable filter is only stable with its centre well below the rate.
    const double f = 2 * Sin(kPi * std::min(centre, kRate * 0.2) / kRate);
    centre *= sweep;
    low += f * band;
    const double high = next() - low - band / q;
    band += f * high;
    s_[a + i] += float(amp * g[i] * band);
  }
  // The noise runs on through the faded part, so later layers draw what they always drew.
  for (; i < count && a + i < s_.size(); ++i) next();
}

void Sound::Arpeggio(double start, std::initializer_list<double> notes, double gap, double amp, double ring) {
  double t = start;
  size_t i = 0;
  for (double note : notes) {
    const bool last = ++i == notes.size();
    const double len = last ? Seconds() - t : gap * 2.5;
    Bell(t, std::max(0.02, len), Note(note), amp, last ? ring : gap * 1.6);
    t += gap;
  }
}

void Sound::Sparkle(double start, double span, int count, double amp, unsigned seed) {
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double when = start + span * double(i) / count + 0.01 * ((seed >> 16) % 7);
    const double note = n::C7 + double((seed >> 8) % 8) - 4;
    Tone(when, 0.06, Note(note), Note(note), amp, Env{0.001, 0.02, 0.01});
  }
}

void Sound::Normalise(double peak) {
  float m = 0;
  for (float v : s_) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  const float k = float(peak / m);
  for (float& v : s_) v *= k;
}

Shared<AudioClip> Sound::TakeClip(const std::string& name) {
  auto clip = MakeShared<AudioClip>();
  clip->name = name;
  clip->sampleRate = kRate;
  clip->samples = std::move(s_);
  s_.clear();
  return clip;
}

}  // namespace engine::synth
