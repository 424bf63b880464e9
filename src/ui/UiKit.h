// Building blocks of the screens: sorting layers, sprites, labels, the one button factory,
// and the short scale-and-fade a popup opens with.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
class Button;
class SpriteRenderer;
class TextLabel;
class SceneSheet;
}  // namespace engine

class PopupController;

namespace ui {

// Sorting layers above the board's (0..5), back to front.
constexpr int SORT_HOME = 6;
constexpr int SORT_POPUP = 7;
constexpr int SORT_HIGHSCORE = 8;
constexpr int SORT_NOTICE = 9;

// Width over height of the widest window the screen-wide backdrops cover (a desktop window
// may be widened after the scene is built; the view keeps its height).
constexpr float WIDEST_ASPECT = 3.6f;

// Button looks: a pill in a jewel colour, or a round icon button.
enum class Look { Green, Blue, Orange, Pink, Violet, Round, Plain };

engine::SpriteRenderer* Sprite(engine::Node* node, const std::string& atlasName, int layer, int order,
                               engine::Vec2 size = {0, 0});

// The notice, the click sound and the popup layer, each a no-op while its owner is gone.
void Notify(const std::string& text);
void Notify(const char* text);  // a fixed text, its string made here once
void Click();
PopupController* Popups();

struct ButtonSpec {
  Look look = Look::Green;
  engine::Vec2 size{2.6f, 0.9f};
  std::string text;        // label on a pill
  std::string icon;        // atlas name of an icon drawn on it
  int layer = SORT_POPUP;
  int order = 10;  // the face's; the icon and the text draw one and two above it
};

// Every button of the screens is dressed here (the sheet's "button" below), so press feedback
// is attached in one place.
engine::Button* DressButton(engine::Node* n, const ButtonSpec& spec, std::function<void()> onClick);

// Lets the scene sheet hold buttons: "button": {"look": "green", "size": [w, h], "text": "OK",
// "icon": "ui_icon_close", "layer": "popup", "order": 10}; what a press does is bound by the
// screen's code. "shield": true makes the node's sprite a screen-wide blocker of presses (at
// the sprite's layer and order), "flipX": true mirrors the node's sprite.
void AddSheetKinds(engine::SceneSheet& sheet);

// A shield or backdrop from the sheet covers `size` (the screen's, known only at run time),
// and grows with the view when the window is narrowed later.
void FitShield(engine::Node* shield, engine::Vec2 size);

// Breaks the label's text at spaces so no line is wider than maxWidth, its lines even.
void Wrap(engine::TextLabel* label, float maxWidth);

// Lays the row's shown children side by side, centred on the row, `gap` apart: a row whose
// number grows stays centred.
void CenterRow(engine::Node* row, float gap);

// Spaces the shown nodes evenly about x = 0, so a hidden one leaves no hole.
void SpreadRow(engine::Node* const* items, int count, float spacing);

// The popup opening: from 85 % and transparent to full over 0.18 s of real time.
void PopIn(engine::Node* node);

// The sheet's node, button, label or sprite at `path` under `root`; under a refused sheet, a
// stand-in that never shows, so the screen's code needs no checks. A literal path is made
// into a text inside, not at every call; a built text is passed as it is.
engine::Node* PartAt(engine::Node* root, const char* path);
engine::Button* ButtonAt(engine::Node* root, const char* path);
engine::TextLabel* LabelAt(engine::Node* root, const char* path);
engine::SpriteRenderer* SpriteAt(engine::Node* root, const char* path);
// What a press on the sheet's button at `path` does.
engine::Button* OnClick(engine::Node* root, const char* path, std::function<void()> onClick);
inline engine::Button* ButtonAt(engine::Node* root, const std::string& path) {
  return ButtonAt(root, path.c_str());
}
inline engine::SpriteRenderer* SpriteAt(engine::Node* root, const std::string& path) {
  return SpriteAt(root, path.c_str());
}
inline engine::Button* OnClick(engine::Node* root, const std::string& path, std::function<void()> onClick) {
  return OnClick(root, path.c_str(), std::move(onClick));
}

// A panel from the sheet takes the popup width the screen leaves. Returns how far each side
// moved out (in when negative), for the parts that keep their inset from the rim.
float FitPanel(engine::Node* panel, float width);
// Moves a node off the centre line further out by `by`, so it keeps its inset from the rim.
void ShiftOut(engine::Node* node, float by);

}  // namespace ui
