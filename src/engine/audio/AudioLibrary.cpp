// Clips by name: a registered recipe's, else "<assets>/sounds/NAME.wav"; each made once, a
// missing one logged once.
#include <map>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {

// Null entries remember sounds that could not be had, so the error is logged once.
std::map<std::string, Shared<AudioClip>>& Cache() {
  // Built on the first call, so a sound can be registered during another file's static
  // initialisation without finding the map unconstructed.
  static std::map<std::string, Shared<AudioClip>> cache;
  return cache;
}

std::map<std::string, std::function<Shared<AudioClip>()>>& Recipes() {
  static std::map<std::string, std::function<Shared<AudioClip>()>> recipes;
  return recipes;
}

Shared<AudioClip> Make(const std::string& name) {
  if (name.empty()) {
    Log::Error("audio: a sound was asked for without a name");
    return nullptr;
  }
  // A recipe wins over a file of the same name, and one that fails gives null without trying the
  // file.
  if (auto recipe = Recipes().find(name); recipe != Recipes().end()) {
    auto clip = recipe->second();
    // The same three conditions under which Mixer::Start refuses a clip, caught here where the
    // sound's name can be logged.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) {
      Log::Error("audio: the recipe for sound \"" + name + "\" made no sound");
      return nullptr;
    }
    clip->name = name;  // the mixer reports clips by this name
    return clip;
  }
  const std::string path = Engine::Config().assetsDir + "/sounds/" + name + ".wav";
  if (auto bytes = Engine::GetPlatform().ReadFile(path)) return AudioClip::LoadWav(name, *bytes);
  Log::Error("audio: no recipe and no sound file " + path);
  return nullptr;
}

}  // namespace

Shared<AudioClip> AudioLibrary::Get(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto clip = Make(name);
  cache[name] = clip;
  return clip;
}

void AudioLibrary::Register(const std::string& name, std::function<Shared<AudioClip>()> make) {
  if (name.empty() || !make) {
    Log::Error("audio: a sound recipe needs a name and a maker");
    return;
  }
  Recipes()[name] = std::move(make);
  // Also forgets a remembered failure, so the next Get runs the new recipe instead of returning
  // the old null.
  Cache().erase(name);
}

bool AudioLibrary::HasRecipe(const std::string& name) { return Recipes().count(name) > 0; }

bool AudioLibrary::IsMade(const std::string& name) { return Cache().count(name) > 0; }

// The clip takes the place of any entry under its name, even a null one. Get looks in the cache
// first, so it hides a recipe or file until Register or Clear drops it.
void AudioLibrary::Put(Shared<AudioClip> clip) {
  if (clip) Cache()[clip->name] = std::move(clip);
}

void AudioLibrary::Clear() { Cache().clear(); }

}  // namespace engine
