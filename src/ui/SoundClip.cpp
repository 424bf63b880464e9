// A named sound's clip, from the audio library.
#include "ui/SoundClip.h"

#include "engine/audio/Audio.h"

using namespace engine;

engine::Shared<AudioClip> SoundClip::Get() const {
  return name_.empty() ? nullptr : AudioLibrary::Get(name_);
}
