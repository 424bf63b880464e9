// One source of time: scaled game time, real time, frame count and the frame cap.
#pragma once
#include <cstdint>

namespace engine {

// What holds game time still. Game time runs while no reason holds.
enum class FreezeReason : unsigned { Video = 1u << 0, Paused = 1u << 1 };

struct Time {
  static inline float deltaTime = 0;          // game seconds of this frame (scaled)
  static inline float unscaledDeltaTime = 0;  // real seconds of this frame
  static inline double time = 0;              // game seconds since start (scaled)
  static inline double realtimeSinceStartup = 0;
  // 0 freezes game time, not real time. Read it; only Freeze, Thaw and SetSpeed change it.
  static inline float timeScale = 1;
  static inline std::uint64_t frameCount = 0;
  static inline int targetFrameRate = 60;     // the backends cap frames at this rate
  static inline bool runInBackground = false;

  // Called once per frame by the engine loop with the real seconds since the last frame.
  static void Advance(double realSeconds);
  static void Reset();

  static void Freeze(FreezeReason reason);
  static void Thaw(FreezeReason reason);
  static bool IsFrozen() { return frozenBy_ != 0; }
  // Game time runs this many times real time while nothing holds it (a replay at 2x).
  static void SetSpeed(float speed);

 private:
  static inline unsigned frozenBy_ = 0;
  static inline float speed_ = 1;
};

}  // namespace engine
