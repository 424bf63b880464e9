// Clips by name from "<assets>/sounds/NAME.wav", loaded once; a missing one is logged once.
#include <map>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

// Null entries remember files that could not be read, so the error is logged once.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  static std::map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<AudioClip> AudioLibrary::Get(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  if (name.empty()) {
    Log::Error("audio: a sound was asked for without a name");
  } else {
    const std::string path = Engine::Config().assetsDir + "/sounds/" + name + ".wav";
    if (auto bytes = Engine::GetPlatform().ReadFile(path))
      clip = AudioClip::LoadWav(name, *bytes);
    else
      Log::Error("audio: missing sound file " + path);
  }
  cache[name] = clip;
  return clip;
}

void AudioLibrary::Put(std::shared_ptr<AudioClip> clip) {
  if (clip) Cache()[clip->name] = std::move(clip);
}

void AudioLibrary::Clear() { Cache().clear(); }

}  // namespace engine
