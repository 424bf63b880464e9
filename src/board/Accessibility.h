// The player's access switches: symbols on the cells beside their colours, and reduced
// motion (no shakes, no flashing fireworks or confetti, shorter presentation tweens). Only the
// look changes: the rules, their timing and the random draws of a seeded game stay the same.
#pragma once
#include "services/StoredKeys.h"

namespace engine {
class Node;
}

class Accessibility {
 public:
  static constexpr const char* KEY_COLOUR_BLIND = StoredKeys::IsColourBlindOn.name;
  // Absent until the player sets it: the system's wish (a browser's prefers-reduced-motion) holds.
  static constexpr const char* KEY_REDUCED_MOTION = StoredKeys::IsReducedMotionOn.name;

  static bool ColourBlind();
  // Stores and saves the choice, and redraws every cell in play with or without symbols.
  static void SetColourBlind(bool on);
  static bool ReducedMotion();
  static void SetReducedMotion(bool on);

  // A presentation tween's length: shorter under reduced motion. Never for a rule's timing.
  static float Motion(float seconds);
  // A shake's strength: none under reduced motion (the shake still runs, for its random draws).
  static float Shake(float strength);
  // Fireworks and confetti run hidden under reduced motion, for the same reason.
  static void ShowEffect(engine::Node* node);
};
