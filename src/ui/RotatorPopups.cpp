// The rotator popup, the daily gift and the rating prompt: panels in the popup layer, drawn
// and pressed above the popup they may open over.
#include "ui/RotatorPopups.h"

#include <string>

#include "board/GameContent.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/kit/SceneSheet.h"
#include "engine/render/SpriteRenderer.h"
#include "services/ReportObject.h"
#include "services/ServiceNotice.h"
#include "ui/ElementDailyGift.h"
#include "ui/MarketAddress.h"
#include "ui/NotifyController.h"
#include "ui/PopupController.h"
#include "ui/PopupDailyGift.h"
#include "ui/PopupRate.h"
#include "ui/PopupShop.h"
#include "ui/UIController.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

// Builds the three popups around rotators and reports them as JSON. BuildRotatorPopups takes each
// panel from the scene sheet, hands its parts to the popup's component and stores the root node in
// the PopupController. DescribeRotatorPopups later finds the popups through those same pointers
// and reports the ones on screen, so a popup not built yet is simply left out. The values here are
// the gift quantities by day index, one for each of the seven cells.
const int kGiftValues[] = {1, 1, 2, 2, 3, 3, 5};

// The panel from the sheet (drawn over the popups it may open above, its dim taking the
// presses meant for them), fitted to the screen and the popup width.
Node* Panel(Node* layer, const std::string& id, float pw, Vec2 screen) {
  Node* p = GameContent::Sheet().Build(id, layer);
  // The dim is fitted to the screen and not to the panel, so that it also covers what lies beside
  // the panel.
  ui::FitShield(SceneSheet::Part(p, "Dim"), screen);
  // FitPanel resizes the panel and returns by how much its side moved; the close button follows by
  // the same amount.
  ui::ShiftOut(SceneSheet::Part(p, "btClose"), ui::FitPanel(p, pw));
  return p;
}

void BuildShop(Node* layer, PopupController* popups, float pw, Vec2 screen) {
  Node* n = Panel(layer, "popupShop", pw, screen);
  auto* shop = n->AddComponent<PopupShop>();
  shop->btClose = ui::ButtonAt(n, "btClose");
  shop->txCurRotator = ui::LabelAt(n, "txCurRotator");
  ui::Wrap(ui::LabelAt(n, "Hint"), pw - 1.0f);
  shop->btWatchAds = ui::ButtonAt(n, "btWatchAds");
  // The same node as the button's own, so hiding one hides the other.
  shop->canvasWatchAds = shop->btWatchAds->GetNode();
  shop->txTimeWatchAds = ui::LabelAt(n, "txTimeWatchAds");
  popups->popupShop = n;
}

void BuildDailyGift(Node* layer, PopupController* popups, float pw, Vec2 screen) {
  const SceneSheet& sheet = GameContent::Sheet();
  Node* n = Panel(layer, "popupDailyGift", pw, screen);
  auto* gift = n->AddComponent<PopupDailyGift>();
  for (int i = 0; i < 7; ++i) {
    Node* c = SceneSheet::Part(n, "Cell" + std::to_string(i));
    // Fills the cell with the parts that the lookups below depend on.
    sheet.BuildParts("giftDay", c);
    auto* cell = c->AddComponent<ElementDailyGift>();
    cell->index = i;
    cell->quantityGift = kGiftValues[i];
    cell->objToday = SceneSheet::Part(c, "objToday");
    cell->objReceived = SceneSheet::Part(c, "objReceived");
    cell->txDay = ui::LabelAt(c, "txDay");
    cell->txQuantity = ui::LabelAt(c, "txQuantity");
    // Four cells and their three gaps keep half a unit from a narrower panel's rim.
    constexpr float kGap = 0.08f;
    SpriteRenderer* back = ui::SpriteAt(c, "Back");
    // The width a cell may have when four share the panel: with pw = 5 it is (5 - 1 - 0.24) / 4 =
    // 0.94.
    const float cw = back->size.x, fit = (pw - 1.0f - 3 * kGap) / 4;
    // The small tolerance keeps cells that fit exactly from being resized over a rounding error.
    if (fit < cw - 1e-4f) {
      // Centres lie one cell and one gap apart, so positions shrink by the ratio of the new
      // spacing to the old. For a cell of 1.1 cut to 0.94 that is 1.02 / 1.18, about 0.86; a row
      // of four then ends at 1.5 * 1.02 + 0.47 = 2.0, half a unit inside the rim at 2.5.
      c->localPosition.x *= (fit + kGap) / (cw + kGap);
      for (const char* part : {"objToday", "Back", "objReceived"}) ui::SpriteAt(c, part)->size.x -= cw - fit;
      ui::LabelAt(c, "objReceived/Mark/Text")->maxWidth -= cw - fit;
    }
    gift->cells.push_back(cell);
  }
  gift->btClaimX1 = ui::ButtonAt(n, "btClaimX1");
  gift->btClaimX2 = ui::ButtonAt(n, "btClaimX2");
  popups->popupDailyGift = n;
}

void BuildRate(Node* layer, PopupController* popups, float pw, Vec2 screen) {
  const SceneSheet& sheet = GameContent::Sheet();
  Node* n = Panel(layer, "popupRate", pw, screen);
  auto* rate = n->AddComponent<PopupRate>();
  rate->storeUrlPrefix = MarketAddress::PrefixFromContent();
  for (int i = 0; i < 5; ++i) {
    // Nodes count from 1 and the vectors from 0: btStar1 is entry 0 in both lists, which must stay
    // in step.
    const std::string name = "btStar" + std::to_string(i + 1);
    Node* star = SceneSheet::Part(n, name);
    sheet.BuildParts("rateStar", star);
    rate->starButtons.push_back(ui::ButtonAt(n, name));
    rate->activeStars.push_back(SceneSheet::Part(star, "objStarOn"));
  }
  rate->btNotNow = ui::ButtonAt(n, "btNotNow");
  rate->btOk = ui::ButtonAt(n, "btOk");
  popups->popupRate = n;
}

// Takes a null node as not shown, and a node under a hidden parent too, though its own flag may be
// on.
bool Shown(Node* n) { return n && n->ActiveInHierarchy(); }

}  // namespace

void BuildRotatorPopups(Node* layer, PopupController* popups, float pw, Vec2 screen) {
  if (!layer || !popups) return;
  ServiceNotice::SetSink([](const std::string& text) {
    // The controller is looked up at each notice and not captured, so the sink holds no pointer
    // that could go stale; without a controller the notice is dropped.
    if (NotifyController::Instance) NotifyController::Instance->ShowNotify(text);
  });
  BuildShop(layer, popups, pw, screen);
  BuildDailyGift(layer, popups, pw, screen);
  BuildRate(layer, popups, pw, screen);
}

void DescribeRotatorPopups(Json& state) {
  // The house video's close button, for scripted taps like the screens' own buttons.
  if (Scene* scene = Scene::Current())
    if (Node* close = scene->Find("btCloseVideo"); close && close->ActiveInHierarchy()) {
      Json& buttons = state["buttons"];
      // Buttons already reported by others are kept; a new object is made just when there is none.
      if (!buttons.is_object()) buttons = Json::object();
      ReportObject(buttons).Point("btCloseVideo", close->Position());
    }
  auto* ui = UIController::Instance;
  PopupController* popups = ui ? ui->Popup : nullptr;
  if (!popups) return;
  Json& visible = state["visible"];
  // Likewise for the list of visible popups, which others may have begun.
  if (!visible.is_array()) visible = Json::array();
  if (Shown(popups->popupShop)) {
    visible.push_back("popupShop");
    auto* shop = popups->popupShop->GetComponent<PopupShop>();
    ReportObject report = ReportObject(state).Object("shop");
    report.Put("count", shop->txCurRotator ? shop->txCurRotator->text : "");
    report.Put("watchOn", shop->btWatchAds && shop->btWatchAds->interactable);
    // A hidden label still holds its last text, so the cooldown is reported as null unless the
    // label is on screen.
    if (Shown(shop->txTimeWatchAds->GetNode()))
      report.Put("cooldown", shop->txTimeWatchAds->text);
    else
      report.Put("cooldown", nullptr);
  }
  if (Shown(popups->popupDailyGift)) {
    visible.push_back("popupDailyGift");
    auto* gift = popups->popupDailyGift->GetComponent<PopupDailyGift>();
    ReportObject report = ReportObject(state).Object("gift");
    report.Put("curGiftIndex", gift->curGiftIndex);
    report.Put("quantity", gift->quantity);
    Json& cells = report.Array("cells");
    for (auto* c : gift->cells) {
      ReportObject cell = ReportObject::Append(cells);
      cell.Put("day", c->txDay ? c->txDay->text : "");
      cell.Put("quantity", c->txQuantity ? c->txQuantity->text : "");
      // `received` is read from the mark the player sees, while `today` comes from the cell's
      // status.
      cell.Put("received", c->objReceived && c->objReceived->ActiveSelf());
      cell.Put("today", c->status == DailyGiftStatus::TODAY);
    }
  }
  if (Shown(popups->popupRate)) {
    visible.push_back("popupRate");
    auto* rate = popups->popupRate->GetComponent<PopupRate>();
    // Stands at the top level of the state, unlike the shop and the gift, which get objects of
    // their own.
    state["stars"] = rate->LitStars();
  }
}
