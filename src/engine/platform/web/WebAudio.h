// Web Audio for the browser backend: each of the mixer's voices is a buffer source in the
// page's own audio graph, so the browser's audio thread mixes and loops them and the main
// thread is woken for nothing while the music plays.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {

class WebAudio : public VoiceSink {
 public:
  // Makes the context (or resumes it) inside a user gesture, as phone browsers demand, and
  // takes the mixer's voices from then on.
  void Unlock();
  void PageHidden(bool hidden);
  bool Started() const { return started_; }
  bool Running() const;  // the context plays (not suspended)
  bool HasGraph() const;  // the context and its output stage exist

  void Start(std::uint64_t id, const Shared<AudioClip>& clip, float volume, bool loop,
             double atSeconds) override;
  void Stop(std::uint64_t id) override;
  void SetVolume(std::uint64_t id, float volume) override;
  void SetMaster(float volume) override;

  ~WebAudio() override;

 private:
  // Clips the page holds a buffer of, by the id it knows them by; a clip gone from memory
  // whose address comes back is another clip and gets a new buffer.
  struct Known {
    const AudioClip* at;
    Weak<AudioClip> clip;
    int id;
  };
  std::vector<Known> clips_;  // a few dozen at most: a search costs less than a map's code
  int nextClip_ = 1;
  bool started_ = false;
};

}  // namespace engine
