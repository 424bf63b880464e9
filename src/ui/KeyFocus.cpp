// The focus ring's buttons, chosen by direction from the focused one.
#include "ui/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/GameController.h"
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
}  // namespace

void KeyFocus::OnCreate() {
  ring_ = GetNode()->CreateChild("KeyFocusRing");
  ringSprite_ = ui::Sprite(ring_, "ui_focus_ring", ui::SORT_POPUP, 40);
  ring_->SetActive(false);
}

bool KeyFocus::Active() const {
  auto* ui = UIController::Instance;
  return (ui && ui->IsCoveringBoard()) || Time::timeScale == 0;
}

// Only buttons a tap on their centre would reach: what a popup or its shield covers is out.
void KeyFocus::Candidates(std::vector<Button*>& out) const {
  out.clear();
  for (Button* b : Input::Buttons())
    if (b->focusable && Input::ButtonAt(Centre(b)) == b) out.push_back(b);
}

bool KeyFocus::IsCandidate(Button* b) const {
  std::vector<Button*> all;
  Candidates(all);
  return std::find(all.begin(), all.end(), b) != all.end();
}

// The largest button first (a popup's main action), then the highest.
Button* KeyFocus::Default() const {
  std::vector<Button*> all;
  Candidates(all);
  Button* best = nullptr;
  float bestArea = -1, bestY = 0;
  for (Button* b : all) {
    const Vec2 e = Extent(b);
    const float area = e.x * e.y, y = Centre(b).y;
    if (area > bestArea + 1e-3f || (std::fabs(area - bestArea) <= 1e-3f && y > bestY)) {
      best = b;
      bestArea = area;
      bestY = y;
    }
  }
  return best;
}

// The nearest button ahead in the direction, sideways distance counting double.
Button* KeyFocus::Move(float dx, float dy) const {
  std::vector<Button*> all;
  Candidates(all);
  const Vec2 from = Centre(focused_);
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* b : all) {
    if (b == focused_) continue;
    const Vec2 d = Centre(b) - from;
    const float ahead = d.x * dx + d.y * dy;
    if (ahead <= 0.05f) continue;
    const float side = std::fabs(d.x * dy - d.y * dx);
    const float score = ahead + 2 * side;
    if (!best || score < bestScore) best = b, bestScore = score;
  }
  return best;
}

void KeyFocus::OnFrame() {
  if (!Active()) {
    focused_ = nullptr;
    return;
  }
  if (focused_ && !IsCandidate(focused_)) focused_ = nullptr;
  const struct {
    K key;
    float dx, dy;
  } kArrows[] = {{K::Left, -1, 0}, {K::Right, 1, 0}, {K::Up, 0, 1}, {K::Down, 0, -1}, {K::Tab, 0, 0}};
  for (const auto& a : kArrows) {
    if (!Input::KeyPressed(a.key)) continue;
    if (!focused_) {
      focused_ = Default();
    } else if (a.key == K::Tab) {
      std::vector<Button*> all;
      Candidates(all);
      auto it = std::find(all.begin(), all.end(), focused_);
      focused_ = all[(size_t(it - all.begin()) + 1) % all.size()];
    } else if (Button* next = Move(a.dx, a.dy)) {
      focused_ = next;
    }
  }
  if (focused_ && (Input::KeyPressed(K::Enter) || Input::KeyPressed(K::Space))) {
    Button* b = focused_;
    focused_ = nullptr;  // what it opens has buttons of its own
    b->Click();
  } else if (!focused_ && (Input::KeyPressed(K::Enter) || Input::KeyPressed(K::Space))) {
    focused_ = Default();
  }
}

// Placed after every OnFrame, so a button that moved or scaled this frame is ringed where it is.
void KeyFocus::OnLateFrame() {
  if (!ring_) return;
  if (focused_ && !IsCandidate(focused_)) focused_ = nullptr;
  ring_->SetActive(focused_ != nullptr);
  if (!focused_) return;
  const Vec2 e = Extent(focused_);
  const float margin = 0.22f;
  ring_->SetPosition(Vec3(Centre(focused_).x, Centre(focused_).y, 0));
  ringSprite_->size = Vec2(e.x + margin, e.y + margin);
  ringSprite_->sortingLayer = focused_->sortingLayer;
}
