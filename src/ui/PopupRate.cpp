// The rating prompt's stars and its two buttons.
#include "ui/UiKit.h"
#include "ui/PopupRate.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/settings/Settings.h"
#include "services/FirebaseAnalyticsHelper.h"
#include "ui/AudioManager.h"
#include "ui/MarketAddress.h"
#include "ui/NotifyController.h"
#include "ui/PopupController.h"
#include "ui/PopupGameOver.h"
#include "ui/UIController.h"

using namespace engine;
using ui::Click;


void PopupRate::OnCreate() {
  if (btNotNow) btNotNow->AddListener([this] { ClickBtNotNow(); });
  if (btOk) btOk->AddListener([this] { ClickBtOk(); });
  for (size_t i = 0; i < starButtons.size(); ++i)
    if (starButtons[i]) starButtons[i]->AddListener([this, i] { ClickStar(static_cast<int>(i)); });
}

void PopupRate::OnEnable() {
  rateCount = 5;
  storeUrl_ = GetStoreURL();
  Light();
  FirebaseAnalyticsHelper::LogEvent("OpenRate");
}

// Five stars make OK open the market page: on the web that must happen in the tap's own
// handler, so the button's place on screen is handed to the platform while it stands so.
void PopupRate::OnFrame() {
  Platform& platform = Engine::GetPlatform();
  Camera* cam = Camera::Main();
  if (rateCount != 5 || !btOk || !cam || storeUrl_.empty()) return platform.DisarmUrlForTap();
  Vec3 c = btOk->GetNode()->Position();
  Vec3 s = btOk->GetNode()->LossyScale();
  Vec2 a = cam->WorldToScreen(Vec3(c.x - btOk->size.x * 0.5f * s.x, c.y + btOk->size.y * 0.5f * s.y, 0));
  Vec2 b = cam->WorldToScreen(Vec3(c.x + btOk->size.x * 0.5f * s.x, c.y - btOk->size.y * 0.5f * s.y, 0));
  const float h = static_cast<float>(Engine::ScreenHeight());
  platform.ArmUrlForTap(storeUrl_, {a.x, h - a.y, b.x, h - b.y});
}

void PopupRate::OnDisable() { Engine::GetPlatform().DisarmUrlForTap(); }

void PopupRate::Light() {
  for (size_t i = 0; i < activeStars.size(); ++i)
    if (activeStars[i]) activeStars[i]->SetActive(static_cast<int>(i) < rateCount);
}

int PopupRate::LitStars() const {
  int n = 0;
  for (auto* s : activeStars) n += s && s->ActiveSelf();
  return n;
}

void PopupRate::ClickStar(int index) {
  Click();
  rateCount = index + 1;
  Light();
}

void PopupRate::ClickBtNotNow() {
  Click();
  HideOverLayer();
}

// The layer stays for the game-over popup below; alone, an empty dimmed layer would hold
// the screen, so it goes too.
void PopupRate::HideOverLayer() {
  GetNode()->SetActive(false);
  auto* ui = UIController::Instance;
  PopupController* popups = ui ? ui->Popup : nullptr;
  if (popups && !(popups->popupGameOver && popups->popupGameOver->GetNode()->ActiveInHierarchy())) popups->Hide();
}

std::string PopupRate::GetStoreURL() const {
  return MarketAddress::Build(storeUrlPrefix, Engine::GetPlatform().AppIdentifier());
}

void PopupRate::ClickBtOk() {
  Click();
  Settings::SetInt("IsCompletedRate", 1);
  Settings::Save();
  if (rateCount == 5) {
    if (!storeUrl_.empty()) Engine::GetPlatform().OpenUrl(storeUrl_);
  }
  if (auto* ui = UIController::Instance; ui && ui->Popup && ui->Popup->popupGameOver)
    ui->Popup->popupGameOver->CheckButtonRate();
  if (NotifyController::Instance) NotifyController::Instance->ShowNotify("Thanks for rating!");
  FirebaseAnalyticsHelper::LogEvent("Rate " + std::to_string(rateCount));
  HideOverLayer();
}
