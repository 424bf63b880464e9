// Keyframed clips over a node and its children, played by state name; and particles.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JsonValue.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Shared.h"

namespace engine {

struct Keyframe {
  float time;
  float value[4];
};

struct AnimationTrack {
  // Position: local x, y, z. Rotation: local z turn (degrees). Euler: local x, y, z.
  // Scale: local x, y, z. Color: the SpriteRenderer's (else the TextLabel's) r, g, b, a.
  // Opacity: the node's group opacity. SpriteFrame: value[0] indexes spriteFrames (held,
  // not blended).
  enum class Property { Position, Rotation, Scale, Color, Opacity, SpriteFrame, Euler };
  std::string path;  // child path from the animated node ("" = the node itself)
  Property property;
  std::vector<Keyframe> keys;               // sorted by time; linear between keys
  std::vector<std::string> spriteFrames;    // SpriteFrame: value[0] indexes this list

  // The track's value at time t (clamped to the first and last key).
  void Sample(float t, float out[4]) const;
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;

  // A clip from content data; null (and a logged error) when the data cannot be read.
  //   {"name": "cup_once", "length": 1.2, "loop": false, "tracks": [
  //     {"path": "Cup", "property": "scale", "keys": [[0, 0.5], [0.3, 1.1], [0.5, 1]]},
  //     {"path": "Cup/Lid", "property": "position", "keys": [{"t": 0, "v": [0, 1]}]},
  //     {"path": "", "property": "color", "keys": [[0, "#ffffff00"], [1, "#ffffff"]]},
  //     {"path": "Shine", "property": "sprite", "frames": ["a", "b"], "keys": [[0, 0], [0.1, 1]]}]}
  // Properties: position, rotation (z), euler (x, y, z), scale (one number = uniform),
  // color (array or "#hex"), opacity, sprite. "length" defaults to the last key's time.
  static Shared<AnimationClip> FromJson(const JsonValue& data);
  // An array of clips, or an object of name -> clip. Unreadable entries are skipped.
  static std::vector<Shared<AnimationClip>> ListFromJson(const JsonValue& data);
};

class Animator : public Component {
 public:
  std::map<std::string, Shared<AnimationClip>> states;
  bool realTime = false;  // runs on real time (popups shown while the game is frozen)
  float speed = 1;

  void AddState(Shared<AnimationClip> clip);
  bool HasState(const std::string& state) const { return states.count(state) != 0; }
  // Plays a state from a normalised start time (0..1); the pose is applied at once.
  // onEnd fires once when a one-shot reaches its end (after its last pose is applied).
  bool Play(const std::string& state, float normalizedTime = 0, std::function<void()> onEnd = {});
  void Stop();
  bool IsPlaying() const { return current_ != nullptr; }
  bool IsAnimating() const override { return IsPlaying(); }
  // The state played last (it stays named after a one-shot ends).
  const std::string& CurrentState() const;
  float NormalizedTime() const;
  // Moves the playing state on by dt seconds (what OnFrame does with the frame's time).
  void Advance(float dt);

  void OnFrame() override;

 private:
  void Apply(float t);
  Shared<AnimationClip> current_;
  std::string state_;
  float time_ = 0;
  std::function<void()> onEnd_;
  std::vector<int> shownFrame_;  // per track: the sprite frame last set (-1 none)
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
  // true: particle positions are world points; false: offsets from the node's position.
  bool worldSpace = true;
  Vec2 emitBox{0, 0};        // particles start anywhere in this box around the node
  float drag = 0;            // fraction of velocity lost per second
  int maxParticles = 2000;

  void Play();
  void Stop(bool clear = false);
  bool IsAlive() const { return !particles_.empty() || emitting_; }
  bool IsEmitting() const { return emitting_; }
  bool IsAnimating() const override { return !particles_.empty() || (emitting_ && rate > 0); }
  const std::vector<Particle>& Particles() const { return particles_; }
  Color ColorOf(const Particle& p, size_t index) const;
  // Moves the simulation on by dt seconds (what OnFrame does with the frame's game time).
  void Simulate(float dt);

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
