// Tweens: easing curves, the manager that advances them, and the factory functions.
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/HeapSort.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Shared.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// --- easing ---------------------------------------------------------------------------

float Evaluate(Ease ease, float t) {
  // Both ends are exact for every curve, so a finished tween sits on its end value.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  constexpr float kPi = 3.14159265358979323846f;
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InQuad: return t * t;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    // Overshoots: at t = 0.5, u is -0.5 and the result is about 1.088, so the value passes its end
    // before settling back. InBack mirrors this and dips to about -0.088, so setters must accept
    // values slightly outside the range between start and end.
    case Ease::OutBack: {
      float u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutCubic: {
      float u = 1 - t;
      return 1 - u * u * u;
    }
  }
  return t;
}

namespace {
// a + (b - a) * 1 can miss b by one rounding step; the end must be b itself.
float Mix(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return t == 1 ? b : a + (b - a) * t; }
engine::Color Mix(engine::Color a, engine::Color b, float t) {
  return t == 1 ? b : engine::Lerp(a, b, t);
}

// Tweens are held by pointer so that a Tween stays at its address when a callback adds more and
// the vector grows. While updating is above zero nothing is erased from the vector; tweens are
// only marked dead.
struct TweenState {
  std::vector<std::unique_ptr<Tween>> tweens;
  std::uint64_t nextId = 0;
  // All bits set means no frame has been updated yet, so the first real frame number does not
  // match it.
  std::uint64_t lastUpdateFrame = ~std::uint64_t{0};
  int updating = 0;
};
TweenState& State() {
  static TweenState s;
  return s;
}

}  // namespace

// --- Tween ----------------------------------------------------------------------------

Tween::Tween(const void* target, float duration, std::function<void()> begin, Apply apply)
    : target_(target), duration_(duration > 0 ? duration : 0), begin_(std::move(begin)), apply_(std::move(apply)) {}

bool Tween::IsPlaying() const { return !dead_; }

// Only marks the tween: no callback runs, the animated value stays where it is, and the object is
// freed at the end of a later or the current Update.
void Tween::Kill() { dead_ = true; }

// Jumps to the end from any state, and is also how Update finishes a tween. A tween still in its
// delay runs its start step first, so apply_ finds its captured start values.
void Tween::Complete() {
  if (dead_) return;
  if (!started_) {
    started_ = true;
    Guarded("tween start", begin_);
    Guarded("tween OnStart", onStart_);
  }
  dead_ = true;  // before the callbacks, so a callback that kills the target is harmless
  if (apply_) Guarded("tween apply", [this] { apply_(1.0f); });
  Guarded("tween OnUpdate", onUpdate_);
  Guarded("tween OnComplete", onComplete_);
}

// --- TweenManager ---------------------------------------------------------------------

Tween& TweenManager::Add(std::unique_ptr<Tween> tween) {
  TweenState& s = State();
  // Ids start at 1 and keep counting after Clear, so an old id does not match a newer tween.
  tween->id_ = ++s.nextId;
  // Made during a frame before this frame's update: its time begins with the next frame,
  // so a 0.3 s tween lasts 0.3 s of frames whenever it is made.
  if (Engine::InFrame() && s.lastUpdateFrame != Time::frameCount) tween->skipFrame_ = Time::frameCount;
  s.tweens.push_back(std::move(tween));
  return *s.tweens.back();
}

void TweenManager::Update(float gameDelta, float realDelta) {
  TweenState& s = State();
  s.lastUpdateFrame = Time::frameCount;
  ++s.updating;
  const size_t n = s.tweens.size();  // tweens made by callbacks start next frame
  // Walks by index because a callback may add a tween and reallocate the vector, which would
  // invalidate iterators.
  for (size_t i = 0; i < n; ++i) {
    Tween* t = s.tweens[i].get();
    if (t->dead_ || t->skipFrame_ == Time::frameCount) continue;
    t->elapsed_ += t->realTime_ ? realDelta : gameDelta;
    if (!t->started_) {
      if (t->elapsed_ + 1e-6f < t->delay_) continue;
      t->started_ = true;
      Guarded("tween start", t->begin_);
      Guarded("tween OnStart", t->onStart_);
      // The start callbacks may have killed this tween, for instance through its target.
      if (t->dead_) continue;
    }
    float local = t->elapsed_ - t->delay_;
    const float d = t->duration_;
    bool finished = false;
    float phase;
    // Without a length there is no phase to divide out. The end value is applied at once, and
    // again each frame if the loop count is negative.
    if (d <= 0) {
      phase = 1;
      finished = t->loops_ >= 0;
    } else {
      // Within 1e-5 s of a loop end counts as the end: sums of frame steps fall short.
      int done = static_cast<int>(std::floor((local + 1e-5f) / d));
      // Loop counts 0 and 1 both play once; a negative count runs until killed. With d = 0.3 and
      // two loops, local = 0.45 gives done = 1 and phase 0.5, and local = 0.6 gives done = 2 and
      // finishes.
      if (t->loops_ >= 0 && done >= std::max(1, t->loops_)) {
        finished = true;
        phase = 1;
      } else {
        phase = (local - static_cast<float>(done) * d) / d;
        // Both tolerances can leave the phase slightly below zero: a delay accepted just early, or
        // a loop counted as done at 0.299995 of 0.3.
        if (phase < 0) phase = 0;
        t->loopsDone_ = done;
      }
    }
    if (finished) {
      // Complete applies exactly 1 and runs OnUpdate itself, so the normal path below must be
      // skipped.
      t->Complete();
      continue;
    }
    const float eased = Evaluate(t->ease_, phase);
    if (t->apply_) Guarded("tween apply", [&] { t->apply_(eased); });
    Guarded("tween OnUpdate", t->onUpdate_);
  }
  --s.updating;
  // A callback may call Update again. Erasing in the inner call would shift the indices and free
  // the tween the outer loop is still using.
  if (s.updating == 0)
    std::erase_if(s.tweens, [](const std::unique_ptr<Tween>& t) { return t->dead_; });
}

int TweenManager::Kill(const void* target) {
  // Tweens made without a target store null, so matching on null would kill unrelated ones.
  if (!target) return 0;
  int n = 0;
  for (auto& t : State().tweens)
    if (!t->dead_ && t->target_ == target) {
      t->dead_ = true;
      ++n;
    }
  return n;
}

int TweenManager::KillTargets(std::vector<const void*> targets) {
  auto& tweens = State().tweens;
  if (tweens.empty() || targets.empty()) return 0;
  // A whole scene's nodes and components at a reload: sorted once, then each tween is a
  // binary search. 64-bit keys in the same order as the shape cache sorts its own: one sort in
  // the web build.
  std::vector<std::uint64_t> keys(targets.size());
  // Duplicates and null entries are harmless here: the search only asks whether a key is present,
  // and tweens without a target are skipped.
  for (size_t i = 0; i < targets.size(); ++i) keys[i] = reinterpret_cast<std::uintptr_t>(targets[i]);
  HeapSort(keys, std::less<std::uint64_t>());
  int n = 0;
  for (auto& t : tweens)
    if (!t->dead_ && t->target_ &&
        std::binary_search(keys.begin(), keys.end(),
                           std::uint64_t(reinterpret_cast<std::uintptr_t>(t->target_)))) {
      t->dead_ = true;
      ++n;
    }
  return n;
}

bool TweenManager::IsPlaying(const void* target) {
  if (!target) return false;
  for (auto& t : State().tweens)
    if (!t->dead_ && t->target_ == target) return true;
  return false;
}

bool TweenManager::IsPlaying(std::uint64_t id) {
  // Ids are unique, so the first match decides. A tween that has finished and been erased gives
  // false as well.
  for (auto& t : State().tweens)
    if (t->id_ == id) return !t->dead_;
  return false;
}

void TweenManager::Kill(std::uint64_t id) {
  for (auto& t : State().tweens)
    if (t->id_ == id) t->dead_ = true;
}

size_t TweenManager::Count() {
  size_t n = 0;
  for (auto& t : State().tweens)
    if (!t->dead_) ++n;
  return n;
}

void TweenManager::Clear() {
  TweenState& s = State();
  // Called from a callback, so the running loop still needs the objects. It skips the marked ones,
  // and the outermost Update erases them.
  if (s.updating > 0) {
    for (auto& t : s.tweens) t->dead_ = true;
    return;
  }
  s.tweens.clear();
  // The frame counter can restart at zero through Time::Reset, and a stale mark could then equal a
  // new frame number.
  s.lastUpdateFrame = ~std::uint64_t{0};
}

// --- factories ------------------------------------------------------------------------

namespace tween {

namespace {
Tween& Make(const void* target, float duration, std::function<void()> begin, Tween::Apply apply) {
  return TweenManager::Add(std::make_unique<Tween>(target, duration, std::move(begin), std::move(apply)));
}

// The start value is read when the tween starts, not when it is made, so a delayed tween sets out
// from wherever the target is by then. Both closures share one cell for it, and further loops
// reuse the same value. They hold raw pointers to the target, so its tweens must be killed before
// it is destroyed.
template <class Get, class Set, class V>
Tween& MakeValue(const void* target, float duration, V to, Get get, Set set) {
  auto from = MakeShared<V>();
  return Make(
      target, duration, [from, get] { *from = get(); },
      [from, to, set](float e) { set(Mix(*from, to, e)); });
}
}  // namespace

Tween& Move(Node* node, Vec3 worldTo, float duration) {
  return MakeValue(node, duration, worldTo, [node] { return node->Position(); },
                   [node](Vec3 v) { node->SetPosition(v); });
}

Tween& MoveLocal(Node* node, Vec3 localTo, float duration) {
  return MakeValue(node, duration, localTo, [node] { return node->localPosition; },
                   [node](Vec3 v) { node->localPosition = v; });
}

Tween& Scale(Node* node, Vec3 to, float duration) {
  return MakeValue(node, duration, to, [node] { return node->localScale; },
                   [node](Vec3 v) { node->localScale = v; });
}

Tween& Scale(Node* node, float to, float duration) { return Scale(node, Vec3{to, to, to}, duration); }

// Mixes each angle as a plain number, with no shortest way round: from 350 to 10 it turns back
// through 180.
Tween& Rotate(Node* node, Vec3 eulerTo, float duration) {
  return MakeValue(node, duration, eulerTo, [node] { return node->localEuler; },
                   [node](Vec3 v) { node->localEuler = v; });
}

Tween& Color(SpriteRenderer* sprite, engine::Color to, float duration) {
  return MakeValue(sprite, duration, to, [sprite] { return sprite->color; },
                   [sprite](engine::Color c) { sprite->color = c; });
}

Tween& Color(TextLabel* label, engine::Color to, float duration) {
  return MakeValue(label, duration, to, [label] { return label->color; },
                   [label](engine::Color c) { label->color = c; });
}

// The target is the sprite itself, as for Color, so killing by sprite stops both. If both run
// together, both write alpha and the later one in the list wins each frame.
Tween& Fade(SpriteRenderer* sprite, float alphaTo, float duration) {
  return MakeValue(sprite, duration, alphaTo, [sprite] { return sprite->color.a; },
                   [sprite](float a) { sprite->color.a = a; });
}

Tween& Opacity(Node* group, float to, float duration) {
  return MakeValue(group, duration, to, [group] { return group->opacity; },
                   [group](float v) { group->opacity = v; });
}

// Unlike the tweens above, the start value is fixed by the caller. With a null target, killing by
// target cannot reach it; its id still can.
Tween& Float(float from, float to, float duration, std::function<void(float)> step, const void* target) {
  return Make(target, duration, nullptr, [from, to, step = std::move(step)](float e) {
    if (step) step(Mix(from, to, e));
  });
}

Tween& Delay(float duration, const void* target) { return Make(target, duration, nullptr, nullptr).SetEase(Ease::Linear); }

// Writes absolute positions around the start captured when the shake begins, so any other movement
// of the node's local position meanwhile is overwritten.
Tween& ShakePosition(Node* node, float duration, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
  struct Shake {
    Vec3 start;
    std::vector<Vec3> points;  // offsets from start; the last is zero
  };
  auto shake = MakeShared<Shake>();
  auto begin = [shake, node, duration, strength, vibrato, randomness, fadeOut] {
    shake->start = node->localPosition;
    shake->points.clear();
    // Vibrato is swings per second: 10 over 0.5 s gives 5 points, four offsets and the closing
    // zero. The minimum of 2 keeps one real offset and keeps count - 1 from being zero in the fade
    // below.
    const int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(1, vibrato)) * duration)));
    const float spread = std::clamp(randomness, 0.0f, 180.0f);
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < count - 1; ++i) {
      // With 5 points the fading strengths are 1, 0.75, 0.5 and 0.25.
      const float k = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
      const float a = angle * kDegToRad;
      shake->points.push_back({std::cos(a) * strength.x * k, std::sin(a) * strength.y * k,
                               std::sin(a) * strength.z * k});
      // Each swing heads roughly back across the start, spread by the randomness.
      angle += 180.0f + Random::Range(-spread, spread);
    }
    shake->points.push_back({});
  };
  auto apply = [shake, node](float e) {
    const auto& pts = shake->points;
    // Empty until begin has run; the size() - 1 below would wrap round.
    if (pts.empty()) return;
    if (e >= 1) {
      node->localPosition = shake->start;
      return;
    }
    // Each point ends one equal segment. With 5 points, e = 0.5 gives pos = 2.5, which is segment
    // 2, halfway from the second point to the third.
    const float pos = e * static_cast<float>(pts.size());
    // Rounding for e just under 1 can make pos equal the point count, hence the cap at the last
    // segment.
    const size_t seg = std::min(pts.size() - 1, static_cast<size_t>(pos));
    const Vec3 from = seg == 0 ? Vec3{} : pts[seg - 1];
    node->localPosition = shake->start + Lerp(from, pts[seg], pos - static_cast<float>(seg));
  };
  return Make(node, duration, begin, apply).SetEase(Ease::Linear);
}

}  // namespace tween

}  // namespace engine
