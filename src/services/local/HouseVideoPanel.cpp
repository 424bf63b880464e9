// The house video's panel: backdrop, our animated spot (a row of cells dropping in and
// clearing into a rotator), the countdown and the close button. Animated on real time,
// since game time stands still while it shows.
#include "services/local/HouseVideoPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/kit/SceneKit.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Builds and drives the modal video panel. Open creates the node, hands over the owner and the
// start time, then calls Build, which keeps pointers to the nodes that Animate moves. From then on
// OnFrame works out the picture and the countdown from the real time passed since openedAt_, so no
// animation state is carried between frames. The panel reports to its HouseVideoService that the
// reward is earned, that the close button was pressed or that the panel is gone; the service
// decides what follows and calls Close.
const char* kCells[] = {"cell_blue", "cell_orange", "cell_pink", "cell_sky", "cell_red", "cell_green", "cell_violet"};
constexpr int kRow = 7;
constexpr float kPitch = 0.82f;
constexpr float kLoop = 3.2f;  // seconds of one pass of the spot

// On the panel's layer; no name is a plain white rectangle in `color`.
SpriteRenderer* AddSprite(Node* n, const char* name, int order, Vec2 size, Color color = Color::White()) {
  auto* sr = kit::AddSprite(n, name ? name : "", HouseVideoPanel::kSortingLayer, order, size, color);
  if (!name) sr->sprite = Atlas::White();
  return sr;
}

TextLabel* Label(Node* n, const std::string& text, float size, Color color, int order) {
  auto* l = n->AddComponent<TextLabel>();
  l->text = text;
  l->fontSize = size;
  l->color = color;
  l->sortingLayer = HouseVideoPanel::kSortingLayer;
  l->sortingOrder = order;
  return l;
}

// Cubic ease-out, fast at first and slowing into 1. The clamp lets callers pass times before the
// start or after the end; x = 0.5 gives 1 - 0.125 = 0.875.
float EaseOut(float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  return 1 - (1 - x) * (1 - x) * (1 - x);
}

}  // namespace

HouseVideoPanel* HouseVideoPanel::Open(HouseVideoService* owner, const HouseVideoService::Spot& spot, int seconds) {
  Scene* scene = Scene::Current();
  if (!scene) return nullptr;
  Node* root = scene->CreateNode("HouseVideo");
  Scene::KeepOnLoad(root);
  auto* panel = root->AddComponent<HouseVideoPanel>();
  panel->owner_ = owner;
  panel->rewardSeconds_ = seconds;
  panel->openedAt_ = Time::realtimeSinceStartup;
  panel->Build(spot);
  return panel;
}

void HouseVideoPanel::Build(const HouseVideoService::Spot& spot) {
  Node* root = GetNode();
  Camera* cam = Camera::Main();
  Vec3 centre = cam ? cam->Center() : Vec3(0, 0, 0);
  // Without a camera a view 12.8 units high and 7.2 wide, centred on the origin, is assumed.
  float halfH = cam ? cam->orthographicSize : 6.4f;
  float halfW = cam ? cam->HalfWidth() : 3.6f;
  root->SetPosition(Vec3(centre.x, centre.y, 0));
  const Color accent(spot.hue[0], spot.hue[1], spot.hue[2], 1);

  // The whole screen takes presses, so nothing below can be touched while it shows.
  auto* blocker = root->AddComponent<Button>();
  // The extra 2 is split between both edges, so the blocker reaches one unit past the view on each
  // side.
  blocker->size = Vec2(halfW * 2 + 2, halfH * 2 + 2);
  blocker->sortingLayer = kSortingLayer;
  blocker->sortingOrder = 0;
  blocker->focusable = false;
  AddSprite(root, nullptr, 0, Vec2(halfW * 2 + 2, halfH * 2 + 2), Color(0.03f, 0.03f, 0.09f, 1.0f));

  Node* badge = root->CreateChild("AdBadge");
  badge->localPosition = Vec3(-halfW + 0.55f, halfH - 0.55f, 0);
  AddSprite(badge, nullptr, 1, Vec2(0.8f, 0.46f), Color(1, 1, 1, 0.18f));
  Label(badge, "Ad", 0.3f, Color(1, 1, 1, 0.85f), 2);

  Node* title = root->CreateChild("Title");
  title->localPosition = Vec3(0, 3.1f, 0);
  auto* t = Label(title, "BLOCK PUZZLE", 0.75f, Color::White(), 3);
  t->outlineColor = Color(accent.r * 0.4f, accent.g * 0.4f, accent.b * 0.4f, 1);
  t->outline = 0.12f;
  Node* tag = root->CreateChild("Tagline");
  tag->localPosition = Vec3(0, 2.3f, 0);
  Label(tag, spot.tagline, 0.38f, accent, 3);

  Node* stage = root->CreateChild("Spot");
  AddSprite(stage, nullptr, 1, Vec2(kRow * kPitch + 0.5f, 3.4f), Color(1, 1, 1, 0.06f));
  for (int i = 0; i < kRow; ++i) {
    Node* cell = stage->CreateChild("Cell" + std::to_string(i));
    AddSprite(cell, kCells[i % 7], 3, Vec2(0.8f, 0.8f));
    cells_.push_back(cell);
  }
  plusOne_ = stage->CreateChild("Reward");
  AddSprite(plusOne_, "rotate_icon", 5, Vec2(1.3f, 1.3f));
  plusText_ = stage->CreateChild("Plus");
  plusText_->localPosition = Vec3(1.0f, -0.1f, 0);
  Label(plusText_, "+1", 0.55f, accent, 6);

  spin_ = root->CreateChild("Spinner");
  spin_->localPosition = Vec3(0, -2.5f, 0);
  AddSprite(spin_, "rotate_icon", 2, Vec2(0.7f, 0.7f), Color(1, 1, 1, 0.5f));

  Node* count = root->CreateChild("Countdown");
  count->localPosition = Vec3(0, -3.4f, 0);
  countdown_ = Label(count, "", 0.45f, Color(1, 1, 1, 0.9f), 3);

  Node* close = root->CreateChild("btCloseVideo");
  close->localPosition = Vec3(halfW - 0.6f, halfH - 0.6f, 0);
  // A null name makes AddSprite draw a plain white rectangle, so the button shows even when the
  // atlas lacks its art.
  AddSprite(close, Atlas::Has("ui_round") ? "ui_round" : nullptr, 3, Vec2(0.8f, 0.8f), Color(1, 1, 1, 0.25f));
  if (Atlas::Has("ui_icon_close")) {
    Node* cross = close->CreateChild("Icon");
    AddSprite(cross, "ui_icon_close", 4, Vec2(0.5f, 0.5f));
  } else {
    Label(close, "X", 0.48f, Color::White(), 4);
  }
  auto* button = close->AddComponent<Button>();
  button->size = Vec2(1.0f, 1.0f);
  button->sortingLayer = kSortingLayer;
  // The blocker covers this spot too, on the same layer with order 0; the close button has to rank
  // above it.
  button->sortingOrder = 10;
  // Only tells the service, which takes the panel down through EndShowing and decides there
  // whether a closed event goes out.
  button->AddListener([this] {
    if (closing_) return;
    if (owner_) owner_->PanelClosed();
  });
  // Puts the cells in place and scales the rotator to 0 before the first OnFrame; otherwise they
  // would all sit at full size in the middle of the stage.
  Animate(0);
}

int HouseVideoPanel::SecondsLeft() const {
  // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when the time is over. The 1e-9
  // absorbs rounding noise: 3.0000000001 gives 3, not 4.
  double left = rewardSeconds_ - (Time::realtimeSinceStartup - openedAt_);
  return left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-9));
}

void HouseVideoPanel::OnFrame() {
  if (closing_) return;
  float t = static_cast<float>(Time::realtimeSinceStartup - openedAt_);
  Animate(t);
  int left = SecondsLeft();
  countdown_->text = left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned";
  if (left == 0 && !rewarded_) {
    // Set before the call, because the owner may close the panel from inside it. It also keeps
    // later frames from reporting the reward again.
    rewarded_ = true;
    if (owner_) owner_->PanelRewardEarned();
  }
}

void HouseVideoPanel::Animate(float t) {
  const float phase = std::fmod(t, kLoop);
  for (int i = 0; i < kRow; ++i) {
    // Each cell drops in turn, the full row then shrinks away into the rotator.
    float drop = EaseOut((phase - i * 0.16f) / 0.3f);
    float clear = std::clamp((phase - 1.7f) / 0.35f, 0.0f, 1.0f);
    Node* c = cells_[static_cast<size_t>(i)];
    // Centres the row on x = 0: cell 0 sits at -3 * 0.82 = -2.46 and cell 6 at 2.46. Each falls
    // 1.3 units to its resting height of 0.3.
    c->localPosition = Vec3((i - (kRow - 1) * 0.5f) * kPitch, 0.3f + (1 - drop) * 1.3f, 0);
    // A cell stays at scale 0 until its own drop begins, so waiting cells do not hang above the
    // row.
    float s = (drop > 0 ? 1.0f : 0.0f) * (1 - clear);
    c->localScale = Vec3(s, s, 1);
  }
  float pop = std::clamp((phase - 1.95f) / 0.3f, 0.0f, 1.0f);
  // Brings the scale back to 0 by the end of the pass, which is where the next pass starts, so the
  // loop has no jump.
  float fade = 1 - std::clamp((phase - kLoop + 0.3f) / 0.3f, 0.0f, 1.0f);
  float s = EaseOut(pop) * fade;
  plusOne_->localScale = Vec3(s, s, 1);
  plusOne_->localEuler = Vec3(0, 0, -360.0f * EaseOut(pop));
  plusText_->localScale = Vec3(s, s, 1);
  // Takes t and not phase: at 180 degrees a second one pass is 576 degrees, not a whole number of
  // turns, and the spinner would jump at each restart.
  spin_->localEuler = Vec3(0, 0, -t * 180.0f);
}

void HouseVideoPanel::Close() {
  if (closing_) return;
  closing_ = true;
  // Hides the panel at once, since the node itself is removed only at the end of the frame. The
  // closing_ flag makes a second Close do nothing and stops OnFrame in between.
  GetNode()->SetActive(false);
  GetNode()->Destroy();
}

void HouseVideoPanel::OnDestroy() {
  // Lets the service drop its pointer also when the node is destroyed by something other than
  // Close.
  if (owner_) owner_->PanelGone(this);
}
