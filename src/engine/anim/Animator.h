// Keyframed clips over a node and its children, played by state name; and particles.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Keyframe {
  float time;
  float value[4];
};

struct AnimationTrack {
  enum class Property { Position, Rotation, Scale, Color, Opacity, SpriteFrame };
  std::string path;  // child path from the animated node ("" = the node itself)
  Property property;
  std::vector<Keyframe> keys;               // sorted by time; linear between keys
  std::vector<std::string> spriteFrames;    // SpriteFrame: value[0] indexes this list
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

class Animator : public Component {
 public:
  std::map<std::string, std::shared_ptr<AnimationClip>> states;
  bool realTime = false;  // runs on real time (popups shown while the game is frozen)

  void AddState(std::shared_ptr<AnimationClip> clip);
  // Plays a state from a normalised start time (0..1); onEnd fires when a one-shot ends.
  bool Play(const std::string& state, float normalizedTime = 0, std::function<void()> onEnd = {});
  void Stop();
  bool IsPlaying() const { return current_ != nullptr; }
  const std::string& CurrentState() const;
  float NormalizedTime() const;

  void OnFrame() override;

 private:
  void Apply(float t);
  std::shared_ptr<AnimationClip> current_;
  float time_ = 0;
  std::function<void()> onEnd_;
};

struct Particle {
  Vec2 position, velocity;
  float age = 0, life = 1, rotation = 0, spin = 0, size = 0.2f;
};

class ParticleEmitter : public Component {
 public:
  std::string spriteName = "particle";
  int burst = 20;            // particles emitted when played
  float rate = 0;            // particles per second while playing
  float duration = 1;        // emission time for rate; <0 forever
  float lifeMin = 0.6f, lifeMax = 1.2f;
  float speedMin = 1, speedMax = 3;
  float angle = 90, spread = 360;  // degrees: direction and full cone width
  Vec2 gravity{0, -4};
  float spinMin = -180, spinMax = 180;
  float sizeStart = 0.2f, sizeEnd = 0.05f;
  std::vector<Color> colors{Color::White()};  // a start colour drawn from this list
  Color endTint{1, 1, 1, 0};                  // multiplied in over life
  int sortingLayer = 0, sortingOrder = 0;
  bool playOnEnable = true;
  bool worldSpace = true;

  void Play();
  void Stop(bool clear = false);
  bool IsAlive() const { return !particles_.empty() || emitting_; }
  const std::vector<Particle>& Particles() const { return particles_; }
  Color ColorOf(const Particle& p, size_t index) const;

  void OnEnable() override;
  void OnFrame() override;

 private:
  void Emit(int n);
  std::vector<Particle> particles_;
  std::vector<Color> startColors_;
  bool emitting_ = false;
  float elapsed_ = 0, carry_ = 0;
};

}  // namespace engine
