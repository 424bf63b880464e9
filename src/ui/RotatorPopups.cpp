// The rotator popup, the daily gift and the rating prompt: panels in the popup layer, drawn
// and pressed above the popup they may open over.
#include "ui/RotatorPopups.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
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
using ui::ButtonSpec;
using ui::Look;

namespace {

const Color kGold(1.0f, 0.85f, 0.35f, 1);
const Color kSoft(0.82f, 0.86f, 1.0f, 1);
constexpr int P = ui::SORT_POPUP;
constexpr int kAbove = 40;  // over the game-over and pause popups of the same layer, badges too
const int kGiftValues[] = {1, 1, 2, 2, 3, 3, 5};

Node* Panel(Node* layer, const std::string& name, Vec2 size, Vec2 screen, const std::string& title, float titleY) {
  Node* p = layer->CreateChild(name);
  ui::MakeShield(p, "Dim", screen, P, 0.35f);
  ui::Sprite(p->CreateChild("Frame"), "ui_panel", P, 5, size);
  auto* t = ui::Label(p, "Title", title, 0.62f, Color::White(), P, 12, Vec3(0, titleY, 0));
  t->outline = 0.12f;
  return p;
}

// Lifts a built popup above the others of its layer, its shield just under its own buttons.
void Lift(Node* popup) {
  std::vector<SpriteRenderer*> srs;
  popup->GetComponentsInChildren<SpriteRenderer>(srs, true);
  for (auto* sr : srs) sr->sortingOrder += kAbove;
  std::vector<TextLabel*> labels;
  popup->GetComponentsInChildren<TextLabel>(labels, true);
  for (auto* l : labels) l->sortingOrder += kAbove;
  std::vector<Button*> buttons;
  popup->GetComponentsInChildren<Button>(buttons, true);
  for (auto* b : buttons) b->sortingOrder += kAbove;
}

void BuildShop(Node* layer, PopupController* popups, float pw, Vec2 screen) {
  Node* n = Panel(layer, "popupShop", Vec2(pw, 6.6f), screen, "ROTATORS", 2.6f);
  auto* shop = n->AddComponent<PopupShop>();
  shop->btClose = ui::MakeButton(n, {"btClose", Look::Round, {0.8f, 0.8f}, "", "ui_icon_close", P,
                                     Vec3(pw * 0.5f - 0.45f, 2.85f, 0)}, nullptr);
  Node* icon = n->CreateChild("RotatorIcon");
  icon->localPosition = Vec3(-0.55f, 1.05f, 0);
  ui::Sprite(icon, "rotate_icon", P, 12, Vec2(1.5f, 1.5f));
  shop->txCurRotator = ui::Label(n, "txCurRotator", "0", 1.0f, kGold, P, 12, Vec3(0.75f, 1.05f, 0));
  shop->txCurRotator->outline = 0.12f;
  auto* hint = ui::Label(n, "Hint", "Each rotator turns a waiting piece a quarter.", 0.34f, kSoft, P, 12,
                         Vec3(0, -0.35f, 0));
  ui::Wrap(hint, pw - 1.0f);
  shop->btWatchAds = ui::MakeButton(
      n, {"btWatchAds", Look::Green, {4.2f, 1.1f}, "WATCH +1", "rotate_icon", P, Vec3(0, -1.65f, 0)},
      nullptr);
  shop->canvasWatchAds = shop->btWatchAds->GetNode();
  shop->txTimeWatchAds = ui::Label(n, "txTimeWatchAds", "", 0.36f, kSoft, P, 12, Vec3(0, -2.6f, 0));
  shop->txTimeWatchAds->GetNode()->SetActive(false);
  Lift(n);
  n->SetActive(false);
  popups->popupShop = n;
}

void BuildDailyGift(Node* layer, PopupController* popups, float pw, Vec2 screen) {
  Node* n = Panel(layer, "popupDailyGift", Vec2(pw, 8.4f), screen, "DAILY GIFT", 3.45f);
  auto* gift = n->AddComponent<PopupDailyGift>();
  // Four cells and their three gaps keep half a unit from the panel's rim.
  const float cw = std::min(1.45f, (pw - 1.0f - 3 * 0.08f) / 4), ch = 1.75f;
  for (int i = 0; i < 7; ++i) {
    // Four cells on the first row, three on the second; the last, worth most, a little wider.
    int row = i < 4 ? 0 : 1, col = i < 4 ? i : i - 4;
    float x = row == 0 ? (col - 1.5f) * (cw + 0.08f) : (col - 1.0f) * (cw + 0.08f);
    Node* c = n->CreateChild("Cell" + std::to_string(i));
    c->localPosition = Vec3(x, row == 0 ? 1.6f : -0.25f, 0);
    auto* cell = c->AddComponent<ElementDailyGift>();
    cell->index = i;
    cell->quantityGift = kGiftValues[i];
    Node* today = c->CreateChild("objToday");
    ui::Sprite(today, "ui_white", P, 6, Vec2(cw + 0.1f, ch + 0.1f))->color = kGold;
    ui::Sprite(c->CreateChild("Back"), "ui_white", P, 7, Vec2(cw, ch))->color = Color(0.16f, 0.18f, 0.34f, 1);
    cell->txDay = ui::Label(c, "txDay", "Day", 0.3f, Color::White(), P, 12, Vec3(0, 0.6f, 0));
    Node* icon = c->CreateChild("Icon");
    icon->localPosition = Vec3(0, 0.02f, 0);
    ui::Sprite(icon, "rotate_icon", P, 12, Vec2(0.7f, 0.7f));
    cell->txQuantity = ui::Label(c, "txQuantity", "x1", 0.36f, kGold, P, 12, Vec3(0, -0.58f, 0));
    Node* got = c->CreateChild("objReceived");
    ui::Sprite(got, "ui_white", P, 13, Vec2(cw, ch))->color = Color(0.02f, 0.03f, 0.08f, 0.6f);
    // A stamp, not a button: tilted green letters on the dimmed cell, with no face to press.
    Node* mark = got->CreateChild("Mark");
    mark->localEuler = Vec3(0, 0, 14);
    auto* stamp = ui::Label(mark, "Text", "GOT IT", 0.32f, Color::FromHex("#7CF29AFF"), P, 15);
    stamp->outline = 0.18f;
    stamp->maxWidth = cw - 0.1f;
    cell->objToday = today;
    cell->objReceived = got;
    gift->cells.push_back(cell);
  }
  gift->btClaimX1 = ui::MakeButton(n, {"btClaimX1", Look::Blue, {2.5f, 1.0f}, "CLAIM", "", P, Vec3(-1.4f, -2.45f, 0)},
                                   nullptr);
  gift->btClaimX2 = ui::MakeButton(n, {"btClaimX2", Look::Green, {2.5f, 1.0f}, "CLAIM x2", "", P,
                                       Vec3(1.4f, -2.45f, 0)}, nullptr);
  ui::Label(n, "Hint", "x2 after a short video", 0.3f, kSoft, P, 12, Vec3(1.4f, -3.3f, 0));
  Lift(n);
  n->SetActive(false);
  popups->popupDailyGift = n;
}

void BuildRate(Node* layer, PopupController* popups, float pw, Vec2 screen) {
  Node* n = Panel(layer, "popupRate", Vec2(pw, 5.6f), screen, "ENJOYING IT?", 2.1f);
  auto* rate = n->AddComponent<PopupRate>();
  rate->storeUrlPrefix = MarketAddress::PrefixFromContent();
  ui::Label(n, "Ask", "Tap a star to rate the game", 0.36f, kSoft, P, 12, Vec3(0, 1.2f, 0));
  for (int i = 0; i < 5; ++i) {
    auto* b = ui::MakeButton(n, {"btStar" + std::to_string(i + 1), Look::Plain, {0.95f, 0.95f}, "", "ui_icon_star", P,
                                 Vec3((i - 2) * 1.05f, 0.15f, 0)}, nullptr);
    if (auto* icon = b->GetNode()->Find("Icon"))
      if (auto* sr = icon->GetComponent<SpriteRenderer>()) sr->greyscale = 1, sr->color = Color(1, 1, 1, 0.35f);
    Node* lit = b->GetNode()->CreateChild("objStarOn");
    ui::Sprite(lit, "ui_icon_star", P, 13, Vec2(0.95f, 0.95f))->color = Color(1, 0.86f, 0.3f, 1);
    rate->starButtons.push_back(b);
    rate->activeStars.push_back(lit);
  }
  rate->btNotNow = ui::MakeButton(n, {"btNotNow", Look::Pink, {2.3f, 0.95f}, "NOT NOW", "", P, Vec3(-1.35f, -1.5f, 0)},
                                  nullptr);
  rate->btOk = ui::MakeButton(n, {"btOk", Look::Green, {2.3f, 0.95f}, "OK", "", P, Vec3(1.35f, -1.5f, 0)}, nullptr);
  Lift(n);
  n->SetActive(false);
  popups->popupRate = n;
}

bool Shown(Node* n) { return n && n->ActiveInHierarchy(); }

}  // namespace

void BuildRotatorPopups(Node* layer, PopupController* popups, float pw, Vec2 screen) {
  if (!layer || !popups) return;
  ServiceNotice::SetSink([](const std::string& text) {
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
      if (!state["buttons"].is_object()) state["buttons"] = Json::object();
      state["buttons"]["btCloseVideo"] = Json::array({close->Position().x, close->Position().y});
    }
  auto* ui = UIController::Instance;
  PopupController* popups = ui ? ui->Popup : nullptr;
  if (!popups) return;
  Json& visible = state["visible"];
  if (!visible.is_array()) visible = Json::array();
  if (Shown(popups->popupShop)) {
    visible.push_back("popupShop");
    auto* shop = popups->popupShop->GetComponent<PopupShop>();
    state["shop"] = {{"count", shop->txCurRotator ? shop->txCurRotator->text : ""},
                     {"watchOn", shop->btWatchAds && shop->btWatchAds->interactable},
                     {"cooldown", Shown(shop->txTimeWatchAds->GetNode()) ? Json(shop->txTimeWatchAds->text) : Json(nullptr)}};
  }
  if (Shown(popups->popupDailyGift)) {
    visible.push_back("popupDailyGift");
    auto* gift = popups->popupDailyGift->GetComponent<PopupDailyGift>();
    Json cells = Json::array();
    for (auto* c : gift->cells)
      cells.push_back({{"day", c->txDay ? c->txDay->text : ""},
                       {"quantity", c->txQuantity ? c->txQuantity->text : ""},
                       {"received", c->objReceived && c->objReceived->ActiveSelf()},
                       {"today", c->status == DailyGiftStatus::TODAY}});
    state["gift"] = {{"curGiftIndex", gift->curGiftIndex}, {"quantity", gift->quantity}, {"cells", cells}};
  }
  if (Shown(popups->popupRate)) {
    visible.push_back("popupRate");
    auto* rate = popups->popupRate->GetComponent<PopupRate>();
    state["stars"] = rate->LitStars();
  }
}
