// The notice: fade in 0.25 s, hold 1 s, fade out 1 s; a new notice restarts the cycle.
#include "ui/NotifyController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/core/Tween.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"

using namespace engine;

void NotifyController::OnCreate() {
  Instance = this;
  if (canvasGroup) canvasGroup->SetActive(false);
}

void NotifyController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

float NotifyController::PlaceY() const {
  if (!board) return lowY;
  for (Node* n : covers)
    if (n && n->ActiveInHierarchy()) return lowY;
  return board->Position().y + overBoard;
}

void NotifyController::OnFrame() {
  if (IsShowing()) canvasGroup->localPosition.y = PlaceY();
  TellSaveFailure();
}

void NotifyController::TellSaveFailure() {
  // Each run of failed saves is told once; saves go on being tried and recover by themselves.
  const int failures = Settings::SaveFailureCount();
  if (failures == toldSaveFailures) return;
  toldSaveFailures = failures;
  const std::string why = Settings::SaveFailure();
  if (why.empty()) return;
  // A browser that keeps no storage for the page (private modes, blocked site data, a full
  // quota) is told plainly: the game goes on and holds the progress in memory.
  if (std::string(Engine::GetPlatform().Name()) == "web") {
    Log::Info("notice: progress is kept for this visit only (" + why + ")");
    return ShowNotify("Progress is kept for this visit only:\nthis browser does not store it");
  }
  // The reason without the path: the system's own words come after the last colon.
  const auto colon = why.rfind(": ");
  ShowNotify("Progress can't be saved: " + (colon == std::string::npos ? why : why.substr(colon + 2)));
}

bool NotifyController::IsShowing() const { return canvasGroup && canvasGroup->ActiveInHierarchy(); }

void NotifyController::ShowNotify(const std::string& content) {
  if (!canvasGroup) return;
  if (TxtContent) TxtContent->text = content;
  if (NotifyRect && TxtContent) {
    // The frame grows with the text: one line or two.
    Vec2 size = TxtContent->Measure();
    if (auto* sr = NotifyRect->GetComponent<SpriteRenderer>())
      sr->size = Vec2(std::max(size.x + 0.8f, 3.0f), size.y + 0.4f);
  }
  canvasGroup->localPosition.y = PlaceY();
  canvasGroup->SetActive(true);
  tween::Kill(canvasGroup);
  canvasGroup->opacity = 0;
  Node* group = canvasGroup;
  // Real time: a notice shown while the game is frozen (a video ad) still comes and goes.
  tween::Opacity(group, 1, 0.25f).SetEase(Ease::Linear).SetRealTime().OnComplete([group] {
    tween::Opacity(group, 0, 1.0f).SetEase(Ease::Linear).SetDelay(1.0f).SetRealTime().OnComplete([group] {
      group->SetActive(false);
    });
  });
}
