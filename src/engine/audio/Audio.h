// Audio: clips, sources and the one software mixer. The mixer is the only judge of
// "is playing"; backends pull mixed samples from it (SDL audio, Web Audio) or the
// headless runner advances it with the virtual clock.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Shared.h"

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
  float Length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.f; }
  // Reads a 16-bit PCM mono/stereo WAV file; null (and a logged error) when unreadable.
  static Shared<AudioClip> LoadWav(const std::string& name, const std::vector<std::uint8_t>& bytes);
};

class AudioSource : public Component {
 public:
  Shared<AudioClip> clip;
  float volume = 1;
  bool loop = false;

  // Restarts `clip` as this source's one main voice (nothing when clip is null).
  void Play();
  // An extra voice beside the main one, at volumeScale (the source's `volume` is not
  // applied, so a reused quiet source still plays a full-volume one-shot).
  void PlayOneShot(Shared<AudioClip> oneShot, float volumeScale = 1);
  void Stop();  // the main voice and every one-shot
  // Any of its voices still sounding, per the mixer; a finished source is free again.
  bool IsPlaying() const;
  ~AudioSource() override;
  void OnFrame() override;    // carries a changed `volume` over to the main voice
  void OnDisable() override;  // a hidden source falls silent
  void OnDestroy() override;

 private:
  std::uint64_t voice_ = 0;  // last voice started by Play (0 = none)
  float voiceVolume_ = 1;    // the volume voice_ was given
  std::vector<std::uint64_t> oneShots_;
};

// A backend whose own audio graph plays each voice (a browser's) instead of pulling Mix:
// told of every change as it happens. The mixer still runs the voices on its clock (Tick),
// so "is playing" keeps its meaning.
class VoiceSink {
 public:
  virtual ~VoiceSink() = default;
  virtual void Start(std::uint64_t id, const Shared<AudioClip>& clip, float volume, bool loop,
                     double atSeconds) = 0;
  virtual void Stop(std::uint64_t id) = 0;  // 0: every voice
  virtual void SetVolume(std::uint64_t id, float volume) = 0;
  virtual void SetMaster(float volume) = 0;
};

class Mixer {
 public:
  // Hands `sink` the master volume and the voices playing now, where they are, and every
  // change from then on; null detaches it.
  static void SetSink(VoiceSink* sink);
  static constexpr int kOutputRate = 44100;
  // Starts a voice; returns its id.
  static std::uint64_t Start(Shared<AudioClip> clip, float volume, bool loop);
  static void StopVoice(std::uint64_t id);
  static bool IsVoicePlaying(std::uint64_t id);
  static void SetVoiceVolume(std::uint64_t id, float volume);
  // Writes `frames` mixed samples to out (the same mono sample on each of `channels`,
  // interleaved), replacing what was there; thread-safe.
  static void Mix(float* out, int frames, int channels);
  // Headless: advances voices by this many seconds without producing samples.
  static void Advance(double seconds);
  // Once a frame with the real seconds elapsed, on every target. While no device pulls Mix
  // (none opened, or a browser's audio not yet unlocked) voices run on this clock, so
  // "is playing" still ends and no stale sounds burst out when a device starts pulling.
  // Does nothing while Mix or Advance are being called.
  static void Tick(double realSeconds);
  static void SetMasterVolume(float v);  // 0..1
  static float MasterVolume();
  // The device's rate (SDL may open another than kOutputRate); clips are resampled to it.
  static void SetOutputRate(int hz);
  static int OutputRate();
  static void StopAll();
  // Names of clips started since the last call (the runner's "sounds" op).
  static std::vector<std::string> TakeStarted();
  static int ActiveVoices();
};

// Clips by name: made by a registered recipe, else loaded from the assets folder
// ("sounds/NAME.wav"). Each is made or loaded once, on its first Get.
class AudioLibrary {
 public:
  // The cached clip, else the recipe's, else the file's; null + one logged error if none.
  static Shared<AudioClip> Get(const std::string& name);
  // A recipe makes the clip NAME on first use (synthesised sounds cost nothing until played).
  // Registering a name again replaces its recipe and drops its cached clip.
  static void Register(const std::string& name, std::function<Shared<AudioClip>()> make);
  static bool HasRecipe(const std::string& name);
  // True once NAME was made (or could not be): Get then costs a look-up.
  static bool IsMade(const std::string& name);
  // Registers a clip made in code under its name (tests, generated tones).
  static void Put(Shared<AudioClip> clip);
  // Drops the cached clips; recipes stay registered.
  static void Clear();
};

}  // namespace engine
