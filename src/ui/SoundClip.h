// A sound named by the sound table, resolved by the audio library when first played.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Shared.h"

namespace engine {
struct AudioClip;
}

// A clip the sound table names, made (synthesised or read) by the audio library on its first
// play and kept there: loading the scene makes no sound.
class SoundClip {
 public:
  SoundClip() = default;
  explicit SoundClip(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  explicit operator bool() const { return !name_.empty(); }  // set, whether or not it resolves
  // The library's clip; null when unset or when the library has no such sound (logged once).
  engine::Shared<engine::AudioClip> Get() const;

 private:
  std::string name_;
};
