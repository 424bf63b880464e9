// A source on a node: one main voice (Play) plus any one-shots, all judged by the mixer.
#include <algorithm>

#include "engine/audio/Audio.h"

namespace engine {

void AudioSource::Play() {
  Mixer::StopVoice(voice_);
  voice_ = Mixer::Start(clip, volume, loop);
  voiceVolume_ = volume;
}

void AudioSource::PlayOneShot(Shared<AudioClip> oneShot, float volumeScale) {
  std::erase_if(oneShots_, [](std::uint64_t id) { return !Mixer::IsVoicePlaying(id); });
  if (std::uint64_t id = Mixer::Start(std::move(oneShot), volumeScale, false)) oneShots_.push_back(id);
}

void AudioSource::Stop() {
  Mixer::StopVoice(voice_);
  voice_ = 0;
  for (auto id : oneShots_) Mixer::StopVoice(id);
  oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
  if (Mixer::IsVoicePlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [](std::uint64_t id) { return Mixer::IsVoicePlaying(id); });
}

void AudioSource::OnFrame() {
  // `volume` is a plain field: carry a change over to the voice that is already sounding.
  if (voice_ && volume != voiceVolume_) {
    Mixer::SetVoiceVolume(voice_, volume);
    voiceVolume_ = volume;
  }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

AudioSource::~AudioSource() { Stop(); }

}  // namespace engine
