// Audio: clips, sources and the one software mixer. The mixer is the only judge of
// "is playing"; backends pull mixed samples from it (SDL audio, Web Audio) or the
// headless runner advances it with the virtual clock.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  float Length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.f; }
  // Reads a 16-bit PCM mono/stereo WAV file; null (and a logged error) when unreadable.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& name, const std::vector<std::uint8_t>& bytes);
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  bool loop = false;

  void Play();
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  void Stop();
  bool IsPlaying() const;
  ~AudioSource() override;
  void OnDestroy() override;

 private:
  std::uint64_t voice_ = 0;  // last voice started by Play (0 = none)
  std::vector<std::uint64_t> oneShots_;
};

class Mixer {
 public:
  static constexpr int kOutputRate = 44100;
  // Starts a voice; returns its id.
  static std::uint64_t Start(std::shared_ptr<AudioClip> clip, float volume, bool loop);
  static void StopVoice(std::uint64_t id);
  static bool IsVoicePlaying(std::uint64_t id);
  static void SetVoiceVolume(std::uint64_t id, float volume);
  // Mixes `frames` mono samples into out (interleaved over `channels`); thread-safe.
  static void Mix(float* out, int frames, int channels);
  // Headless: advances voices by this many seconds without producing samples.
  static void Advance(double seconds);
  static void SetMasterVolume(float v);
  static void StopAll();
  // Names of clips started since the last call (the runner's "sounds" op).
  static std::vector<std::string> TakeStarted();
  static int ActiveVoices();
};

// Clips by name, loaded from the assets folder ("sounds/NAME.wav").
class AudioLibrary {
 public:
  static std::shared_ptr<AudioClip> Get(const std::string& name);  // null + logged error if missing
  static void Clear();
};

}  // namespace engine
