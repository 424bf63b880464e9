// The focus ring's buttons, chosen by direction from the focused one.
#include "ui/KeyFocus.h"

#include <cmath>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/UIController.h"
#include "ui/UiKit.h"

using namespace engine;
using K = Input::Key;

namespace {
Vec2 Centre(const Button* b) { return b->GetNode()->Position().xy(); }
Vec2 Extent(const Button* b) {
  const Vec3 s = b->GetNode()->LossyScale();
  return {std::fabs(b->size.x * s.x), std::fabs(b->size.y * s.y)};
}
// Only buttons a tap on their centre would reach: what a popup or its shield covers is out.
bool Reachable(const Button* b) { return b->focusable && Input::ButtonAt(Centre(b)) == b; }
}  // namespace

void KeyFocus::OnCreate() {
  ring_ = GetNode()->CreateChild("KeyFocusRing");
  ringSprite_ = ui::Sprite(ring_, "ui_focus_ring", ui::SORT_POPUP, 40);
  ring_->SetActive(false);
}

// With no direction: the largest button (a popup's main action), the higher of equals.
// Else the nearest one ahead, sideways distance counting double; Tab: the next in order.
Button* KeyFocus::Next(float dx, float dy, bool inOrder) const {
  Button* best = nullptr;
  float bestScore = 0;
  bool passed = false;
  const Vec2 from = focused_ ? Centre(focused_) : Vec2();
  for (Button* b : Input::Buttons()) {
    if (b == focused_) passed = true;
    if (b == focused_ || !Reachable(b)) continue;
    const Vec2 d = Centre(b) - from, e = Extent(b);
    float score;
    if (!focused_) {
      score = -(e.x * e.y * 100 + Centre(b).y);
    } else if (inOrder) {
      if (passed) return b;
      if (!best) best = b;  // wraps round to the first
      continue;
    } else {
      const float ahead = d.x * dx + d.y * dy;
      if (ahead <= 0.05f) continue;
      score = ahead + 2 * std::fabs(d.x * dy - d.y * dx);
    }
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  return best;
}

void KeyFocus::OnFrame() {
  auto* ui = UIController::Instance;
  const bool active = (ui && ui->IsCoveringBoard()) || Time::timeScale == 0;
  if (!active || (focused_ && !Reachable(focused_))) focused_ = nullptr;
  if (active) {
    const struct {
      K key;
      float dx, dy;
    } kMoves[] = {{K::Left, -1, 0}, {K::Right, 1, 0}, {K::Up, 0, 1}, {K::Down, 0, -1}, {K::Tab, 0, 0}};
    for (const auto& m : kMoves)
      if (Input::KeyPressed(m.key))
        if (Button* next = Next(m.dx, m.dy, m.key == K::Tab)) focused_ = next;
    if (Input::KeyPressed(K::Enter) || Input::KeyPressed(K::Space)) {
      if (Button* b = focused_) {
        focused_ = nullptr;  // what it opens has buttons of its own
        b->Click();
      } else {
        focused_ = Next(0, 0, false);
      }
    }
  }
  ring_->SetActive(focused_ != nullptr);
  if (!focused_) return;
  const Vec2 c = Centre(focused_), e = Extent(focused_);
  ring_->SetPosition(Vec3(c.x, c.y, 0));
  ringSprite_->size = Vec2(e.x + 0.22f, e.y + 0.22f);
  ringSprite_->sortingLayer = focused_->sortingLayer;
}
