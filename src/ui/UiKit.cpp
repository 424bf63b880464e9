// The screens' building blocks: sprites, labels, the button factory and the popup opening.
#include "ui/UiKit.h"

#include <algorithm>
#include <vector>

#include "board/Accessibility.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "engine/input/Input.h"
#include "engine/kit/SceneKit.h"
#include "engine/kit/SceneSheet.h"
#include "engine/kit/SheetParts.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AnimatedButton.h"
#include "ui/AudioManager.h"
#include "ui/NotifyController.h"
#include "ui/ScreenCover.h"
#include "ui/TextWrap.h"
#include "ui/UIController.h"

using namespace engine;

namespace ui {

void Notify(const std::string& text) {
  if (NotifyController::Instance) NotifyController::Instance->ShowNotify(text);
}

void Notify(const char* text) { Notify(std::string(text)); }

void Click() {
  if (AudioManager::Instance) AudioManager::Instance->PlaySoundClick();
}

// Null while there is no UIController, so callers check the result before using it.
PopupController* Popups() { return UIController::Instance ? UIController::Instance->Popup : nullptr; }

SpriteRenderer* Sprite(Node* node, const std::string& atlasName, int layer, int order, Vec2 size) {
  return kit::AddSprite(node, atlasName, layer, order, size);
}

namespace {
// A label with the screens' dark outline.
TextLabel* Label(Node* parent, const std::string& name, const std::string& text, float fontSize, Color color,
                 int layer, int order, Vec3 at = {}) {
  Node* n = parent->CreateChild(name);
  n->localPosition = at;
  auto* l = kit::AddLabel(n, text, fontSize, color, layer, order);
  l->outlineColor = Color(0.05f, 0.04f, 0.18f, 0.75f);
  l->outline = 0.1f;
  return l;
}

// Pills are one light sprite tinted in the board's jewel colours.
Color Tint(Look look) {
  switch (look) {
    case Look::Green: return Color::FromHex("#3CE05AFF");
    case Look::Blue: return Color::FromHex("#3A7BFFFF");
    case Look::Orange: return Color::FromHex("#FF9A2EFF");
    case Look::Pink: return Color::FromHex("#FF5CBCFF");
    case Look::Violet: return Color::FromHex("#A860FFFF");
    default: return Color::White();
  }
}
}  // namespace

// Builds the face, icon and text at rising orders, then adds the Button with the same size and
// layer as the face. The sheet's "button" kind passes no listener here; OnClick adds one later.
Button* DressButton(Node* n, const ButtonSpec& spec, std::function<void()> onClick) {
  SpriteRenderer* face = nullptr;
  if (spec.look != Look::Plain) {
    // A Plain button gets no face sprite, so only its icon and text are drawn and the press tint
    // below has nothing to darken.
    face = Sprite(n, spec.look == Look::Round ? "ui_round" : "ui_pill", spec.layer, spec.order, spec.size);
    face->color = Tint(spec.look);
  }
  if (!spec.icon.empty()) {
    Node* icon = n->CreateChild("Icon");
    // The icon is a square fitted to the shorter side. On the default 2.6 x 0.9 pill it is 0.9 *
    // 0.62 = 0.558 wide; a Plain button's icon takes the full 0.9.
    float s = std::min(spec.size.x, spec.size.y) * (spec.look == Look::Plain ? 1.0f : 0.62f);
    // Beside a text the icon moves to the left end: -1.3 + 0.495 = -0.805 on the default pill.
    // Without a text it stays centred.
    if (!spec.text.empty()) icon->localPosition = Vec3(-spec.size.x * 0.5f + spec.size.y * 0.55f, 0, 0);
    Sprite(icon, spec.icon, spec.layer, spec.order + 1, Vec2(s, s));
  }
  if (!spec.text.empty()) {
    // Makes room for the icon: 0.27 to the right on a pill 0.9 high, and 0 when there is no icon.
    float dx = spec.icon.empty() ? 0 : spec.size.y * 0.3f;
    Label(n, "Text", spec.text, spec.size.y * 0.46f, Color::White(), spec.layer, spec.order + 2,
          Vec3(dx, 0.02f, 0));
  }
  auto* b = n->AddComponent<Button>();
  b->size = spec.size;
  b->sortingLayer = spec.layer;
  b->sortingOrder = spec.order;
  // An empty function is left out rather than added as a listener.
  if (onClick) b->AddListener(std::move(onClick));
  n->AddComponent<AnimatedButton>();
  // Pressed state: the face darkens while the finger is on it.
  const Color rest = face ? face->color : Color::White();
  // Both handlers hold the face by raw pointer, so the sprite must live as long as the button.
  // They also restore the tint captured here, so a colour given to the face later lasts only until
  // the next press.
  b->onPress = [face, rest] {
    if (face) face->color = rest * Color(0.7f, 0.7f, 0.76f, 1);
  };
  b->onRelease = [face, rest] {
    if (face) face->color = rest;
  };
  return b;
}

namespace {
// The look names a sheet may use, read by both the check and the build. A new look needs an entry
// here, its colour in Tint and its name in the check's message.
const std::pair<const char*, Look> kLooks[] = {
    {"green", Look::Green},   {"blue", Look::Blue},   {"orange", Look::Orange}, {"pink", Look::Pink},
    {"violet", Look::Violet}, {"round", Look::Round}, {"plain", Look::Plain}};
}  // namespace

void AddSheetKinds(SceneSheet& sheet) {
  SceneSheet::Kind button;
  // An empty result means the value is accepted. Otherwise the text starts with the offending key,
  // such as ".size", except when the value is no object at all.
  button.check = [](const SceneSheet& owner, const JsonValue& v) -> std::string {
    if (!v.is_object()) return "expected a button object";
    for (const auto& [key, x] : v.items()) {
      if (key == "look") {
        bool known = false;
        for (auto& [name, look] : kLooks) known = known || (x.is_string() && x.get<std::string>() == name);
        if (!known) return ".look: expected green, blue, orange, pink, violet, round or plain";
      } else if (key == "size") {
        if (!kit::IsNumbers(x, 2, 2)) return ".size: expected [width, height] numbers";
      } else if (key == "text" || key == "icon") {
        if (!x.is_string()) return "." + key + ": expected a text";
      } else if (key == "layer") {
        if (!owner.IsLayer(x)) return ".layer: expected a whole number or a sorting layer's name";
      } else if (key == "order") {
        if (!x.is_number_integer()) return ".order: expected a whole number";
      } else {
        return "." + key + ": unknown key";
      }
    }
    return "";
  };
  button.build = [](const SceneSheet& owner, Node* n, const JsonValue& v) {
    // One pass over the checked members.
    ButtonSpec spec;
    // Keys the sheet leaves out keep ButtonSpec's defaults. The check has refused unknown keys and
    // wrong types, so values are read here without testing them again.
    for (const auto& [key, x] : v.items()) {
      if (key == "look") {
        for (auto& [name, look] : kLooks)
          if (x.get_string() == name) spec.look = look;
      } else if (key == "size") {
        spec.size = kit::ToVec2(x);
      } else if (key == "text" || key == "icon") {
        (key[0] == 't' ? spec.text : spec.icon) = x.get_string();
      } else if (key == "layer") {
        spec.layer = owner.Layer(x);
      } else {
        // Only "order" can reach this branch; a key newly allowed by the check needs its own
        // branch above, or it would be read as the order.
        spec.order = x.get<int>();
      }
    }
    DressButton(n, spec, nullptr);
  };
  sheet.AddKind("button", std::move(button));

  // Both act on the node's sprite: "true" is their only value.
  auto onSprite = [](const char* key) {
    // The returned check outlives this call, so it keeps its own copy of the pointer; the key must
    // therefore be a string literal.
    return [key](const SceneSheet&, const JsonValue& v) -> std::string {
      if (!v.is_boolean() || !v.get<bool>())
        return std::string("expected true (") + key + " is set or left out)";
      return "";
    };
  };
  SceneSheet::Kind shield;
  shield.check = onSprite("shield");
  shield.build = [](const SceneSheet&, Node* n, const JsonValue&) {
    // The sprite must already be on the node with its final size and layer, because they are
    // copied once. Without a sprite the button keeps its own defaults.
    auto* sr = n->GetComponent<SpriteRenderer>();
    auto* b = n->AddComponent<Button>();
    if (sr) {
      b->size = sr->size;
      b->sortingLayer = sr->sortingLayer;
      b->sortingOrder = sr->sortingOrder;
    }
    b->focusable = false;
  };
  sheet.AddKind("shield", std::move(shield));
  SceneSheet::Kind flip;
  flip.check = onSprite("flipX");
  flip.build = [](const SceneSheet&, Node* n, const JsonValue&) {
    if (auto* sr = n->GetComponent<SpriteRenderer>()) sr->flipX = true;
  };
  sheet.AddKind("flipX", std::move(flip));
}

void FitShield(Node* shield, Vec2 size) {
  if (!shield) return;
  shield->GetOrAddComponent<ScreenCover>();
  // Sprite and button get the same size, so the area that takes presses matches the area drawn.
  if (auto* sr = shield->GetComponent<SpriteRenderer>()) sr->size = size;
  if (auto* b = shield->GetComponent<Button>()) b->size = size;
}

void Wrap(TextLabel* label, float maxWidth) {
  if (!label) return;
  // The label itself serves as the ruler: measuring overwrites its text with each candidate line.
  // Hence the copy taken first, and the assignment at the end that replaces the last line
  // measured.
  const std::string text = label->text;
  auto measure = [](const std::string& line, const void* context) {
    auto* l = static_cast<TextLabel*>(const_cast<void*>(context));
    l->text = line;
    return l->Measure().x;
  };
  std::string wrapped = TextWrap::Balance(text, maxWidth, measure, label);
  label->text = wrapped;
}

namespace {
// A label's measured width wins over a sprite's, and only the sprite's is scaled by the node. A
// node with neither counts as 0 wide but still takes a gap in the row.
float WidthOf(Node* n) {
  if (auto* l = n->GetComponent<TextLabel>()) return l->Measure().x;
  if (auto* sr = n->GetComponent<SpriteRenderer>()) return sr->size.x * n->localScale.x;
  return 0;
}
}  // namespace

// Widths 1 and 2 with a gap of 0.5 total 3.5, so the row starts at -1.75 and the items' centres
// land at -1.25 and 0.75. Hidden children take neither width nor gap.
void CenterRow(Node* row, float gap) {
  if (!row) return;
  std::vector<Node*> items;
  float total = 0;
  for (Node* c : row->Children())
    if (c->ActiveSelf()) {
      items.push_back(c);
      total += WidthOf(c);
    }
  // With no items, size() - 1 below would wrap round to a huge unsigned number.
  if (items.empty()) return;
  total += gap * float(items.size() - 1);
  float x = -total * 0.5f;
  for (Node* c : items) {
    float w = WidthOf(c);
    // The x set below is the item's centre, so a label aligned to a side would hang off its slot.
    if (auto* l = c->GetComponent<TextLabel>()) l->align = TextAlign::Center;
    c->localPosition.x = x + w * 0.5f;
    x += w + gap;
  }
}

// Three shown nodes at spacing 2 land at -2, 0 and 2; with one hidden, the other two land at -1
// and 1. Null entries are skipped like hidden ones.
void SpreadRow(Node* const* items, int count, float spacing) {
  int shown = 0;
  for (int i = 0; i < count; ++i) shown += items[i] && items[i]->ActiveSelf();
  float x = -float(shown - 1) * 0.5f * spacing;
  for (int i = 0; i < count; ++i)
    if (items[i] && items[i]->ActiveSelf()) {
      items[i]->localPosition.x = x;
      x += spacing;
    }
}

void PopIn(Node* node) {
  if (!node) return;
  // Reopening during an earlier opening must not leave two sets of tweens pulling at the same
  // scale and opacity.
  tween::Kill(node);
  node->localScale = Vec3(0.85f, 0.85f, 1);
  node->opacity = 0;
  // OutBack runs slightly past full size before settling. Real time lets the popup open even while
  // game time is stopped.
  tween::Scale(node, 1.0f, Accessibility::Motion(0.18f)).SetEase(Ease::OutBack).SetRealTime();
  tween::Opacity(node, 1.0f, Accessibility::Motion(0.14f)).SetRealTime();
}

}  // namespace ui
