// The frame clock: real time as given, game time scaled and clamped after long stalls.
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

namespace {
// A tab switch or a debugger stop must not fast-forward the game by minutes.
constexpr double kMaxGameStep = 0.25;
}  // namespace

void Time::Advance(double realSeconds) {
  if (!(realSeconds > 0)) realSeconds = 0;  // also catches NaN
  double gameStep = std::min(realSeconds, kMaxGameStep) * static_cast<double>(std::max(0.0f, timeScale));
  unscaledDeltaTime = static_cast<float>(realSeconds);
  deltaTime = static_cast<float>(gameStep);
  time += gameStep;  // summed in double so 1/60 steps do not drift
  realtimeSinceStartup += realSeconds;
  ++frameCount;
}

void Time::Freeze(FreezeReason reason) {
  frozenBy_ |= static_cast<unsigned>(reason);
  timeScale = 0;
}

void Time::Thaw(FreezeReason reason) {
  frozenBy_ &= ~static_cast<unsigned>(reason);
  if (frozenBy_ == 0) timeScale = speed_;
}

void Time::SetSpeed(float speed) {
  speed_ = speed > 0 ? speed : 1;
  if (frozenBy_ == 0) timeScale = speed_;
}

void Time::Reset() {
  frozenBy_ = 0;
  speed_ = 1;
  deltaTime = 0;
  unscaledDeltaTime = 0;
  time = 0;
  realtimeSinceStartup = 0;
  timeScale = 1;
  frameCount = 0;
  targetFrameRate = 60;
  runInBackground = false;
}

}  // namespace engine
