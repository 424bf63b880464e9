// The screens' scene objects: their nodes come from the scene sheet (content/scene-home.json,
// scene-popups.json); here they are fitted to the screen and wired to their components.
#include "ui/UIScene.h"

#include <algorithm>
#include <vector>
#include <string>

#include "board/DataStatic.h"
#include "board/GameController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/kit/SceneSheet.h"
#include "board/GameContent.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "board/Accessibility.h"
#include "ui/ButtonSound.h"
#include "ui/ButtonSwitch.h"
#include "ui/KeyFocus.h"
#include "ui/Haptics.h"
#include "ui/LGame.h"
#include "ui/LHome.h"
#include "ui/NotifyController.h"
#include "ui/PopupController.h"
#include "ui/PopupStats.h"
#include "ui/ReplayPlayer.h"
#include "ui/PopupConfirm.h"
#include "ui/PopupGameOver.h"
#include "ui/PopupHighscore.h"
#include "ui/PopupPause.h"
#include "ui/PopupSetting.h"
#include "ui/RotatorPopups.h"
#include "ui/UIController.h"
#include "ui/UiKit.h"

using namespace engine;
using ui::ButtonAt;
using ui::FitPanel;
using ui::LabelAt;
using ui::OnClick;
using ui::PartAt;

namespace {

// The cup rig is one entry for every popup it stands on; it draws on that popup's layer.
Animator* BuildCup(const SceneSheet& sheet, Node* cup, int layer) {
  sheet.BuildParts("cupRig", cup);
  std::vector<SpriteRenderer*> srs;
  cup->GetComponentsInChildren<SpriteRenderer>(srs, true);
  for (auto* sr : srs) sr->sortingLayer = layer;
  return cup->GetOrAddComponent<Animator>();
}

// The sheet's entry `id` under `parent`: the id is made into a text here, not at every call.
[[gnu::noinline]] Node* BuildUnder(const SceneSheet& sheet, const char* id, Node* parent) {
  return sheet.Build(id, parent);
}

// Adds entry `id`'s nodes under `parent`, moved by `by`: the sheet places them from a line
// (the title's, a panel's top edge) that the screen's size sets.
void BuildFrom(const SceneSheet& sheet, const char* id, Node* parent, Vec3 by) {
  const int before = parent->ChildCount();
  sheet.BuildParts(id, parent);
  const std::vector<Node*>& made = parent->Children();
  for (size_t i = static_cast<size_t>(before); i < made.size(); ++i) made[i]->localPosition += by;
}

}  // namespace

// The controls of a replay in the header's places of pause, home and the rotate switch, and
// the sign shown over the board while it is paused.
void BuildReplayControls(Node* gameNode, const UiSceneRefs& refs, Node* btPause, Node* btHome,
                         GameController* gc) {
  const SceneSheet& sheet = GameContent::Sheet();
  Node* bar = PartAt(refs.header, "ReplayBar");
  auto* player = gameNode->AddComponent<ReplayPlayer>();
  player->bar = bar;
  OnClick(bar, "btReplayLeave", [player] { player->Leave(); })->GetNode()->localPosition = refs.pauseAt;
  OnClick(bar, "btReplayPause", [player] { player->TogglePause(); })->GetNode()->localPosition = refs.homeAt;
  Node* rotate = gc ? gc->_btnRotateOn : nullptr;
  Button* speed = OnClick(bar, "btReplaySpeed", [player] { player->ToggleSpeed(); });
  speed->GetNode()->localPosition =
      rotate ? rotate->Position() - refs.header->Position() : speed->GetNode()->localPosition;
  player->txSpeed = LabelAt(speed->GetNode(), "Text");
  // Over the board's top edge, so every layout of the header leaves it free.
  Node* board = gc ? gc->_bgItemInGameContainer : nullptr;
  Node* caption = PartAt(bar, "txReplayCaption");
  const Vec3 above = caption->localPosition;
  caption->SetPosition(Vec3(above.x, (board ? board->Position().y : 0) + above.y, 0));
  player->pausedSign = BuildUnder(sheet, "replayPaused", gameNode);
  player->hideWhileWatching[0] = btPause;
  player->hideWhileWatching[1] = btHome;
  player->hideWhileWatching[2] = gc ? gc->_btnRotateOn : nullptr;
  player->hideWhileWatching[3] = gc ? gc->_btnRotateOff : nullptr;
}

void BuildUiScene(Scene& scene, const UiSceneRefs& refs) {
  auto* gc = scene.FindComponent<GameController>();
  const float hw = refs.halfWidth, hh = refs.halfHeight;
  // Screen-wide backdrops and dims cover a window widened after the start too.
  const Vec2 screen(2 * std::max(hw, hh * ui::WIDEST_ASPECT) + 0.4f, 2 * hh + 0.4f);
  const SceneSheet& sheet = GameContent::Sheet();

  Node* root = scene.CreateNode("UIController");
  auto* uic = root->AddComponent<UIController>();
  root->AddComponent<KeyFocus>();

  // --- in-game layer: the header and the slot row live under it ---------------------------------
  Node* gameNode = scene.CreateNode("LGame");
  auto* lgame = gameNode->AddComponent<LGame>();
  if (refs.header) {
    refs.header->SetParent(gameNode);
    if (auto* score = refs.header->Find("ScoreText")) lgame->TxtScore = score->GetComponent<TextLabel>();
    if (auto* best = refs.header->Find("BestScoreText")) lgame->TxtBestScore = best->GetComponent<TextLabel>();
    sheet.BuildParts("gameHeader", refs.header);
    Node* btPause = OnClick(refs.header, "btPause", [lgame] { lgame->ButtonPauseClick(); })->GetNode();
    btPause->localPosition = refs.pauseAt;
    if (gc) gc->objBtPause = btPause;  // hidden while the first-run tutorial runs
    Node* btHome = OnClick(refs.header, "btHomeInGame", [lgame] { lgame->ButtonHomeClick(); })->GetNode();
    btHome->localPosition = refs.homeAt;
    BuildReplayControls(gameNode, refs, btPause, btHome, gc);
  }
  if (refs.footer) refs.footer->SetParent(gameNode);
  gameNode->SetActive(false);

  // --- home layer: the title block at a share of the screen's height, Play and the row below it --
  Node* homeNode = scene.CreateNode("LHome");
  auto* lhome = homeNode->AddComponent<LHome>();
  {
    ui::FitShield(BuildUnder(sheet, "homeBackdrop", homeNode), screen);
    const float titleY = hh * 0.52f;
    const float playY = std::min(-0.4f, titleY - 3.7f);
    const float rowY = playY - 2.0f;
    BuildFrom(sheet, "homeTitle", homeNode, Vec3(0, titleY, 0));
    BuildFrom(sheet, "homePlay", homeNode, Vec3(0, playY, 0));
    BuildFrom(sheet, "homeRow", homeNode, Vec3(0, rowY, 0));
    lhome->bestRow = PartAt(homeNode, "BestRow");
    lhome->txtBestScore = LabelAt(homeNode, "BestRow/txtBestScore");
    lhome->btPlay = ButtonAt(homeNode, "btPlay");
    lhome->btSetting = ButtonAt(homeNode, "btSetting");
    lhome->btRotate = ButtonAt(homeNode, "btRotate");
    lhome->btStats = ButtonAt(homeNode, "btStats");
    lhome->btRate = ButtonAt(homeNode, "btRate");
    lhome->textNumberRotate = LabelAt(homeNode, "btRotate/BadgeRotate/Count");
    // Held (dimmed) during the first visit's wait: the row's buttons and their captions.
    lhome->heldLooks = {lhome->btSetting->GetNode(), lhome->btRotate->GetNode(), lhome->btStats->GetNode(),
                        lhome->btRate->GetNode()};
    for (const char* caption : {"CaptionSettings", "CaptionRotators", "CaptionStatistics", "CaptionRate"})
      lhome->heldLooks.push_back(PartAt(homeNode, caption));
  }
  homeNode->SetActive(false);

  // --- popup layer --------------------------------------------------------------------------------
  const int P = ui::SORT_POPUP;
  Node* popupNode = scene.CreateNode("PopupController");
  auto* popups = popupNode->AddComponent<PopupController>();
  ui::FitShield(BuildUnder(sheet, "popupDim", popupNode), screen);
  const float pw = std::min(6.4f, 2 * hw - 0.6f);

  {  // pause: four pills, the last one the rotators with their count on a badge
    Node* n = BuildUnder(sheet, "popupPause", popupNode);
    FitPanel(n, pw);
    auto* pause = n->AddComponent<PopupPause>();
    OnClick(n, "btContinue", [pause] { pause->ButtonContinueClick(); });
    OnClick(n, "btReplay", [pause] { pause->ButtonReplayClick(); });
    OnClick(n, "btMenu", [pause] { pause->ButtonMenuClick(); });
    pause->btRotate = OnClick(n, "btRotate", [pause] { pause->ClickBtRotate(); });
    pause->txRotate = LabelAt(n, "btRotate/BadgeRotate/Count");
    popups->popupPause = pause;
  }
  {  // settings: switches in rows of three, the panel as tall as its rows
    // A stored switch (`key`) or, without one, the sound or the music switch; its on icon is
    // the one the sheet gives the button.
    struct SwitchSpec {
      const char* entry;
      const char* offIcon;
      const char* key;
    };
    static const SwitchSpec kSwitches[] = {{"settingSound", "ui_icon_sound_off", nullptr},
                                           {"settingMusic", "ui_icon_music_off", nullptr},
                                           {"settingVibration", "ui_icon_vibration", Haptics::KEY_VIBRATION}};
    // Vibration is offered only where the device can buzz.
    const int count = Haptics::Available() ? 3 : 2;
    const int rows = (count + 2) / 3;
    // Under the icons, the access switches: a caption and an ON / OFF pill on a row each.
    const int accessRows = 2;
    const float rowStep = 2.0f, accessStep = 0.95f;
    const float height = 4.6f + rowStep * float(rows) + accessStep * float(accessRows), top = height * 0.5f;
    Node* n = BuildUnder(sheet, "popupSetting", popupNode);
    if (auto* frame = PartAt(n, "Frame")->GetComponent<SpriteRenderer>()) frame->size = Vec2(pw, height);
    auto* setting = n->AddComponent<PopupSetting>();
    BuildFrom(sheet, "settingTop", n, Vec3(0, top, 0));
    setting->btClose = ButtonAt(n, "btClose");
    setting->btClose->GetNode()->localPosition.x += pw * 0.5f;
    for (int i = 0; i < count; ++i) {
      const SwitchSpec& sw = kSwitches[i];
      const int row = i / 3, inRow = std::min(3, count - row * 3);
      const float x = (float(i % 3) - float(inRow - 1) * 0.5f) * 1.9f;
      Node* b = sheet.Build(sw.entry, n);
      b->localPosition += Vec3(x, top - rowStep * float(row), 0);
      sheet.Build(std::string(sw.entry) + "Caption", n)->localPosition += b->localPosition;
      auto* t = b->AddComponent<ButtonSound>();
      t->_isButtonSound = i == 0;
      if (sw.key) t->switchKey = sw.key;
      t->_img = PartAt(b, "Icon")->GetComponent<SpriteRenderer>();
      t->OnSprite = t->_img && t->_img->sprite ? t->_img->sprite->name : "";
      t->OffSprite = sw.offIcon;
    }
    const float accessY = top - 2.3f - rowStep * float(rows) + 0.2f;
    BuildFrom(sheet, "settingLower", n, Vec3(0, accessY, 0));
    auto accessSwitch = [n](const char* name, bool (*get)(), void (*set)(bool)) {
      Node* b = ButtonAt(n, name)->GetNode();
      auto* sw = b->AddComponent<ButtonSwitch>();
      sw->face = b->GetComponent<SpriteRenderer>();
      sw->state = LabelAt(b, "Text");
      sw->get = get;
      sw->set = set;
    };
    accessSwitch("btColourBlind", &Accessibility::ColourBlind, &Accessibility::SetColourBlind);
    accessSwitch("btReducedMotion", &Accessibility::ReducedMotion, &Accessibility::SetReducedMotion);
    setting->bestRow = PartAt(n, "BestRow");
    setting->txBestScore = LabelAt(n, "BestRow/txBestScore");
    BuildFrom(sheet, "settingBottom", n, Vec3(0, -top, 0));
    setting->btContinue = ButtonAt(n, "btContinue");
    popups->popupSetting = setting;
  }
  popups->popupStats = PopupStats::Build(popupNode, pw)->GetNode();
  {  // game over
    Node* n = BuildUnder(sheet, "popupGameOver", popupNode);
    FitPanel(n, pw);
    auto* over = n->AddComponent<PopupGameOver>();
    over->cupAnimation = BuildCup(sheet, PartAt(n, "Cup"), P);
    sheet.BuildParts("popupGameOverBody", n);
    over->objLabelNew = PartAt(n, "objLabelNew");
    over->TxtScore = LabelAt(n, "TxtScore");
    over->TxtBestScore = LabelAt(n, "BestRow/TxtBestScore");
    over->bestRow = PartAt(n, "BestRow");
    // The round buttons keep clear of the frame; the row closes up when Rate goes.
    over->btReplay = ButtonAt(n, "btReplay");
    over->btHome = ButtonAt(n, "btHome");
    over->btRate = ButtonAt(n, "btRate");
    over->btRotate = ButtonAt(n, "btRotate");
    over->txNumberRotate = LabelAt(n, "btRotate/BadgeRotate/Count");
    popups->popupGameOver = over;
  }
  {  // confirmation: drawn and pressed above the popup it asks over, its shield over that
     // popup's badges too
    Node* n = BuildUnder(sheet, "popupConfirm", popupNode);
    FitPanel(n, pw);
    ui::FitShield(PartAt(n, "Dim"), screen);
    n->AddComponent<Animator>();  // no "Show" state: it pops in
    auto* confirm = n->AddComponent<PopupConfirm>();
    confirm->txTitle = LabelAt(n, "txTitle");
    confirm->txContent = LabelAt(n, "txContent");
    confirm->btYes = ButtonAt(n, "btYes");
    confirm->btNo = ButtonAt(n, "btNo");
    confirm->txContentWidth = pw - 0.8f;
    popups->popupConfirm = confirm;
  }
  BuildRotatorPopups(popupNode, popups, pw, screen);
  popupNode->SetActive(false);

  // --- high-score popup (above the popup layer, shown on its own) ---------------------------------
  const int S = ui::SORT_HIGHSCORE;
  Node* highNode = scene.CreateNode("popupHighscore");
  auto* high = highNode->AddComponent<PopupHighscore>();
  {
    sheet.BuildParts("popupHighscore", highNode);
    ui::FitShield(PartAt(highNode, "Dim"), screen);
    // A panel of its own, so the title and OK stand on it and not on the greyed board.
    FitPanel(highNode, pw);
    high->spineCup = BuildCup(sheet, PartAt(highNode, "Cup"), S);
    high->animCup = "cup_once";
    high->txScore = LabelAt(highNode, "txScore");
    high->btOk = ButtonAt(highNode, "btOk");
    // The confetti falls from the top edge across the whole width.
    Node* papers = PartAt(highNode, "fxPapers");
    papers->localPosition.y += hh;
    auto* confetti = papers->GetOrAddComponent<ParticleEmitter>();
    confetti->emitBox.x = 2 * hw;
    high->fxPapers = confetti;
    high->fxFirework = PartAt(highNode, "fxFirework")->GetOrAddComponent<ParticleEmitter>();
  }

  // --- fireworks when a game passes the best score, and its ribbon over the board ------------------
  // The sheet places both from the board's centre.
  Node* board = scene.Find("BoardContainer");
  const Vec3 boardAt(0, board ? board->Position().y : 0, 0);
  // Five bursts about the board that go on throwing sparks for a second: not a dust.
  Node* fireworks = sheet.Build("objFirework", scene);
  for (Node* spot : fireworks->Children()) {
    spot->localPosition += boardAt;
    sheet.BuildParts("fireworkBurst", spot);
  }
  Node* newBest = sheet.Build("objNewBest", scene);
  newBest->localPosition += boardAt;

  // --- loading overlay and notice ---------------------------------------------------------------------
  Node* loading = sheet.Build("objLoading", scene);
  ui::FitShield(PartAt(loading, "Dim"), screen);

  Node* notifyNode = scene.CreateNode("NotifyController");
  auto* notify = notifyNode->AddComponent<NotifyController>();
  // The sheet places the notice from the screen's bottom edge.
  Node* group = BuildUnder(sheet, "objNotify", notifyNode);
  group->localPosition.y += -hh;
  notify->TxtContent = LabelAt(group, "TxtContent");
  // Over a popup or the home screen the notice keeps to the bottom edge, clear of the panels;
  // over the game it stands on the board's upper rows, clear of the pieces and the hints.
  notify->covers = {homeNode, popupNode, highNode};
  notify->board = board;
  notify->lowY = group->localPosition.y;
  notify->canvasGroup = group;
  notify->NotifyRect = PartAt(group, "NotifyRect");

  // --- wiring -------------------------------------------------------------------------------------------
  uic->HomePage = lhome;
  uic->GamePage = lgame;
  uic->Popup = popups;
  uic->Highscore = high;
  uic->objFirework = fireworks;
  uic->objNewBest = newBest;
  uic->txtRibbon = LabelAt(newBest, "Text");
  uic->objHeader = refs.header;
  uic->objFooter = refs.footer;
  if (gc) gc->objLoading = loading;
}
