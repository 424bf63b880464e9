// Tweens: values animated over time with easing, delay and start/complete callbacks.
// Every tween has a target (a node, a component or any object address); Kill(target)
// stops all of them. Tweens run on game time unless SetRealTime() is asked for.
//
//   tween::Move(node, to, 0.3f).SetEase(Ease::OutBack).OnComplete([]{ ... });
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Node;
class SpriteRenderer;
class TextLabel;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutBack, InBack, InOutSine, OutSine, InSine, OutCubic };
float Evaluate(Ease ease, float t);

class Tween {
 public:
  using Apply = std::function<void(float eased)>;

  Tween& SetEase(Ease e) { ease_ = e; return *this; }
  Tween& SetDelay(float seconds) { delay_ = seconds; return *this; }
  Tween& SetRealTime(bool real = true) { realTime_ = real; return *this; }
  Tween& SetLoops(int loops) { loops_ = loops; return *this; }  // -1 = forever
  Tween& OnStart(std::function<void()> f) { onStart_ = std::move(f); return *this; }
  Tween& OnComplete(std::function<void()> f) { onComplete_ = std::move(f); return *this; }
  Tween& OnUpdate(std::function<void()> f) { onUpdate_ = std::move(f); return *this; }

  std::uint64_t Id() const { return id_; }
  const void* Target() const { return target_; }
  float Duration() const { return duration_; }
  bool IsPlaying() const;
  void Kill();      // stops without completing
  void Complete();  // jumps to the end value and fires the completion

  // Internal: made by the factory functions below.
  Tween(const void* target, float duration, std::function<void()> begin, Apply apply);

 private:
  friend class TweenManager;
  std::uint64_t id_ = 0;
  const void* target_;
  float duration_;
  float delay_ = 0;
  float elapsed_ = 0;
  Ease ease_ = Ease::OutQuad;
  bool realTime_ = false;
  int loops_ = 1;
  bool started_ = false;
  bool dead_ = false;
  int loopsDone_ = 0;
  std::uint64_t skipFrame_ = ~std::uint64_t{0};  // made mid-frame before the update: wait a frame
  std::function<void()> begin_;  // captures start values when the tween starts
  Apply apply_;
  std::function<void()> onStart_, onComplete_, onUpdate_;
};

// Owns every running tween; the engine loop calls Update once per frame. A finished or
// killed tween is freed after the update: keep its Id() (not the reference) to ask later.
// A tween made during a frame, before that frame's update, counts time from the next frame.
class TweenManager {
 public:
  static Tween& Add(std::unique_ptr<Tween> tween);
  static void Update(float gameDelta, float realDelta);
  static int Kill(const void* target);  // returns how many were stopped
  // Kills the tweens of every target in the list at once (for tearing down many nodes).
  static int KillTargets(std::vector<const void*> targets);
  static bool IsPlaying(const void* target);
  static bool IsPlaying(std::uint64_t id);
  static void Kill(std::uint64_t id);
  static size_t Count();
  static void Clear();
};

namespace tween {
// Each captures the start value when the tween starts (after its delay).
Tween& Move(Node* node, Vec3 worldTo, float duration);
Tween& MoveLocal(Node* node, Vec3 localTo, float duration);
Tween& Scale(Node* node, Vec3 to, float duration);
Tween& Scale(Node* node, float to, float duration);
Tween& Rotate(Node* node, Vec3 eulerTo, float duration);  // local euler degrees
Tween& Color(SpriteRenderer* sprite, engine::Color to, float duration);
Tween& Color(TextLabel* label, engine::Color to, float duration);
Tween& Fade(SpriteRenderer* sprite, float alphaTo, float duration);
Tween& Opacity(Node* group, float to, float duration);  // the node's group opacity
// A number from `from` to `to`, handed to `step` every frame; target defaults to nothing.
Tween& Float(float from, float to, float duration, std::function<void(float)> step, const void* target = nullptr);
// Waits `duration` then completes (for sequencing with OnComplete).
Tween& Delay(float duration, const void* target = nullptr);
// Position shake around the start position; ends exactly where it started.
Tween& ShakePosition(Node* node, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                     bool fadeOut = true);

inline int Kill(const void* target) { return TweenManager::Kill(target); }
inline bool IsPlaying(const void* target) { return TweenManager::IsPlaying(target); }
}  // namespace tween

}  // namespace engine
