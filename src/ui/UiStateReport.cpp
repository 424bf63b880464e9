// Reads the screens as a player sees them, for the runner's state report.
#include "ui/UiStateReport.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AudioManager.h"
#include "ui/LayerBase.h"
#include "ui/NotifyController.h"
#include "ui/PopupConfirm.h"
#include "ui/PopupHighscore.h"
#include "ui/PopupSetting.h"

using engine::Json;
using engine::Node;

namespace {

// Layers, buttons and the three popup types count by component, the rest by name. rfind with
// position 0 is a starts-with test: "Badge2" matches, "NewBadge" does not.
bool Reported(Node* n) {
  if (n->GetComponent<LayerBase>() || n->GetComponent<engine::Button>() || n->GetComponent<PopupSetting>() ||
      n->GetComponent<PopupConfirm>() || n->GetComponent<PopupHighscore>())
    return true;
  const std::string& name = n->name;
  return name.rfind("Badge", 0) == 0 || name.rfind("obj", 0) == 0;
}

// A hidden node ends the walk for its whole subtree, while one that is merely not reported still
// has its children visited. Buttons are keyed by name and texts by "parent/name", so of two with
// the same key the later one stays.
void Walk(Node* n, Json& visible, Json& texts, Json& buttons) {
  if (!n->ActiveSelf()) return;
  if (Reported(n) && n->name != "Dim" && n->name != "HomeBackdrop") {
    visible.push_back(n->name);
    if (n->GetComponent<engine::Button>()) buttons[n->name] = Json::array({n->Position().x, n->Position().y});
  }
  if (auto* label = n->GetComponent<engine::TextLabel>())
    if (n->Parent()) texts[n->Parent()->name + "/" + n->name] = label->text;
  for (Node* child : n->Children()) Walk(child, visible, texts, buttons);
}

}  // namespace

// Names are appended to a "visible" array already in the state, whereas "texts" and "buttons" are
// replaced. Without a current scene the state is left untouched.
void DescribeScreens(Json& state) {
  auto* scene = engine::Scene::Current();
  if (!scene) return;
  Json& visible = state["visible"];
  if (!visible.is_array()) visible = Json::array();
  Json texts = Json::object(), buttons = Json::object();
  const char* roots[] = {"LHome", "LGame", "PopupController", "popupHighscore", "objFirework", "objLoading",
                         "NotifyController"};
  for (const char* r : roots)
    if (Node* n = scene->Find(r)) {
      // Walk looks only at each node's own switch, so a root under a hidden parent has to be
      // dropped here.
      if (!n->ActiveInHierarchy()) continue;
      Walk(n, visible, texts, buttons);
    }
  state["texts"] = texts;
  state["buttons"] = buttons;  // world centres of the shown buttons, for scripted taps
  // "notice" is written only while one is showing; "trophy" and "music" are written each time, as
  // null when there is nothing to tell.
  if (auto* notify = NotifyController::Instance; notify && notify->IsShowing() && notify->TxtContent)
    state["notice"] = notify->TxtContent->text;
  Json trophy = nullptr;
  std::vector<engine::Animator*> animators;
  for (const char* r : {"popupHighscore", "PopupController"})
    if (Node* n = scene->Find(r); n && n->ActiveInHierarchy()) n->GetComponentsInChildren<engine::Animator>(animators);
  // Only an animator on a node named "Cup" with a current state counts; if several qualify, the
  // last one is reported.
  for (auto* a : animators)
    if (a->GetNode()->name == "Cup" && !a->CurrentState().empty()) trophy = a->CurrentState();
  state["trophy"] = trophy;
  std::string music = AudioManager::Instance ? AudioManager::Instance->PlayingMusic() : "";
  state["music"] = music.empty() ? Json(nullptr) : Json(music);
}
