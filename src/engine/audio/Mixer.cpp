// The one software mixer: voices summed with volume and a soft clip, resampled linearly
// to the output rate. Backends pull Mix() on their audio thread; headless calls Advance().
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/ThreadLock.h"

namespace engine {

namespace {

struct Voice {
  std::uint64_t id;
  Shared<AudioClip> clip;
  float volume;
  bool loop;
  double position;  // in clip samples
};

struct MixerState {
  ThreadLock mutex;
  std::vector<Voice> voices;
  std::uint64_t nextId = 1;
  float master = 1;
  int outputRate = Mixer::kOutputRate;
  std::vector<std::string> started;
  std::vector<float> scratch;
  bool pulled = false;     // Mix or Advance ran since the last Tick
  double unpulled = 0;     // real seconds of Ticks without a pull
  VoiceSink* sink = nullptr;
};

MixerState& M() {
  static MixerState state;
  return state;
}

// A desktop build never takes the started names; keep only the recent ones.
constexpr size_t kMaxStarted = 256;

// Linear up to the knee, then bends smoothly toward 1 so loud sums do not wrap or crack.
float SoftClip(float x) {
  constexpr float knee = 0.75f;
  float a = std::fabs(x);
  if (a <= knee) return x;
  float y = knee + (1 - knee) * std::tanh((a - knee) / (1 - knee));
  return x < 0 ? -y : y;
}

// Moves a voice on; false when a one-shot has reached its end.
bool Step(Voice& v, double samples) {
  v.position += samples;
  const double n = double(v.clip->samples.size());
  if (v.position < n) return true;
  if (!v.loop) return false;
  v.position = std::fmod(v.position, n);
  return true;
}

}  // namespace

std::uint64_t Mixer::Start(Shared<AudioClip> clip, float volume, bool loop) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
  auto& m = M();
  std::lock_guard lock(m.mutex);
  std::uint64_t id = m.nextId++;
  m.started.push_back(clip->name);
  if (m.started.size() > kMaxStarted) m.started.erase(m.started.begin());
  if (m.sink) m.sink->Start(id, clip, volume, loop, 0.0);
  m.voices.push_back(Voice{id, std::move(clip), volume, loop, 0.0});
  return id;
}

void Mixer::StopVoice(std::uint64_t id) {
  if (!id) return;
  auto& m = M();
  std::lock_guard lock(m.mutex);
  if (std::erase_if(m.voices, [id](const Voice& v) { return v.id == id; }) && m.sink) m.sink->Stop(id);
}

bool Mixer::IsVoicePlaying(std::uint64_t id) {
  if (!id) return false;
  auto& m = M();
  std::lock_guard lock(m.mutex);
  return std::any_of(m.voices.begin(), m.voices.end(), [id](const Voice& v) { return v.id == id; });
}

void Mixer::SetVoiceVolume(std::uint64_t id, float volume) {
  auto& m = M();
  std::lock_guard lock(m.mutex);
  for (auto& v : m.voices)
    if (v.id == id && v.volume != volume) {
      v.volume = volume;
      if (m.sink) m.sink->SetVolume(id, volume);
    }
}

void Mixer::Mix(float* out, int frames, int channels) {
  if (!out || frames <= 0 || channels <= 0) return;
  auto& m = M();
  std::lock_guard lock(m.mutex);
  m.pulled = true;
  if (m.scratch.size() < size_t(frames)) m.scratch.resize(size_t(frames));
  float* mono = m.scratch.data();
  std::fill(mono, mono + frames, 0.f);

  for (auto it = m.voices.begin(); it != m.voices.end();) {
    Voice& v = *it;
    const auto& s = v.clip->samples;
    const size_t n = s.size();
    const double step = double(v.clip->sampleRate) / double(m.outputRate);
    bool alive = true;
    for (int f = 0; f < frames && alive; ++f) {
      size_t i = size_t(v.position);
      float frac = float(v.position - double(i));
      float a = s[i];
      float b = i + 1 < n ? s[i + 1] : (v.loop ? s[0] : a);
      mono[f] += (a + (b - a) * frac) * v.volume;
      alive = Step(v, step);
    }
    it = alive ? it + 1 : m.voices.erase(it);
  }

  for (int f = 0; f < frames; ++f) {
    float sample = SoftClip(mono[f] * m.master);
    for (int c = 0; c < channels; ++c) out[f * channels + c] = sample;
  }
}

namespace {
void AdvanceLocked(MixerState& m, double seconds) {
  if (seconds <= 0) return;
  std::erase_if(m.voices, [seconds](Voice& v) { return !Step(v, seconds * v.clip->sampleRate); });
}
}  // namespace

void Mixer::Advance(double seconds) {
  auto& m = M();
  std::lock_guard lock(m.mutex);
  m.pulled = true;
  AdvanceLocked(m, seconds);
}

void Mixer::Tick(double realSeconds) {
  // A device pulls in bursts (a callback may skip a frame), so only a long silence counts
  // as "nobody is pulling": then the voices are moved on by the clock instead.
  constexpr double kNoDeviceAfter = 0.25;
  auto& m = M();
  std::lock_guard lock(m.mutex);
  if (m.sink) {
    AdvanceLocked(m, realSeconds);  // the sink's graph plays in real time
    return;
  }
  if (m.pulled) {
    m.pulled = false;
    m.unpulled = 0;
    return;
  }
  const bool wasIdle = m.unpulled >= kNoDeviceAfter;
  m.unpulled += realSeconds;
  if (wasIdle) AdvanceLocked(m, realSeconds);
  else if (m.unpulled >= kNoDeviceAfter) AdvanceLocked(m, m.unpulled);
}

void Mixer::SetMasterVolume(float v) {
  auto& m = M();
  std::lock_guard lock(m.mutex);
  m.master = std::clamp(v, 0.f, 1.f);
  if (m.sink) m.sink->SetMaster(m.master);
}

float Mixer::MasterVolume() {
  auto& m = M();
  std::lock_guard lock(m.mutex);
  return m.master;
}

void Mixer::SetOutputRate(int hz) {
  if (hz <= 0) return;
  auto& m = M();
  std::lock_guard lock(m.mutex);
  m.outputRate = hz;
}

int Mixer::OutputRate() {
  auto& m = M();
  std::lock_guard lock(m.mutex);
  return m.outputRate;
}

void Mixer::StopAll() {
  auto& m = M();
  std::lock_guard lock(m.mutex);
  m.voices.clear();
  if (m.sink) m.sink->Stop(0);
}

void Mixer::SetSink(VoiceSink* sink) {
  auto& m = M();
  std::lock_guard lock(m.mutex);
  m.sink = sink;
  if (!sink) return;
  sink->SetMaster(m.master);
  for (const Voice& v : m.voices)
    sink->Start(v.id, v.clip, v.volume, v.loop, v.position / double(v.clip->sampleRate));
}

std::vector<std::string> Mixer::TakeStarted() {
  auto& m = M();
  std::lock_guard lock(m.mutex);
  std::vector<std::string> names(m.started.begin(), m.started.end());
  m.started.clear();
  return names;
}

int Mixer::ActiveVoices() {
  auto& m = M();
  std::lock_guard lock(m.mutex);
  return int(m.voices.size());
}

}  // namespace engine
