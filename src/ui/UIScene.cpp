// The screens' scene objects: their nodes come from the scene sheet (content/scene-home.json,
// scene-popups.json); here they are fitted to the screen and wired to their components.
#include "ui/UIScene.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "board/DataStatic.h"
#include "board/GameController.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/kit/SceneKit.h"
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

namespace {

using engine::kit::Track;

// The trophy's clips on its rig: "cup_once" pops it in, "cup_loop" sways it.
Animator* AddCupClips(Node* cup) {
  auto* ani = cup->AddComponent<Animator>();
  ani->realTime = true;
  using P = AnimationTrack::Property;
  auto once = std::make_shared<AnimationClip>();
  once->name = "cup_once";
  once->length = 0.9f;
  once->tracks.push_back(Track("Rig", P::Scale,
                               {{0, {0.3f, 0.3f, 1, 0}},
                                {0.25f, {1.15f, 1.15f, 1, 0}},
                                {0.45f, {0.95f, 0.95f, 1, 0}},
                                {0.6f, {1, 1, 1, 0}}}));
  once->tracks.push_back(Track("Rig/Body", P::Rotation,
                               {{0, {0, 0, 0, 0}},
                                {0.45f, {-8, 0, 0, 0}},
                                {0.6f, {6, 0, 0, 0}},
                                {0.75f, {-3, 0, 0, 0}},
                                {0.9f, {0, 0, 0, 0}}}));
  ani->AddState(once);
  auto loop = std::make_shared<AnimationClip>();
  loop->name = "cup_loop";
  loop->length = 1.6f;
  loop->loop = true;
  loop->tracks.push_back(
      Track("Rig", P::Rotation, {{0, {-5, 0, 0, 0}}, {0.8f, {5, 0, 0, 0}}, {1.6f, {-5, 0, 0, 0}}}));
  loop->tracks.push_back(
      Track("Rig/Body/Star", P::Scale,
            {{0, {1, 1, 1, 0}}, {0.4f, {1.3f, 1.3f, 1, 0}}, {0.8f, {1, 1, 1, 0}}, {1.6f, {1, 1, 1, 0}}}));
  loop->tracks.push_back(
      Track("Rig", P::Position, {{0, {0, 0, 0, 0}}, {0.8f, {0, 0.12f, 0, 0}}, {1.6f, {0, 0, 0, 0}}}));
  ani->AddState(loop);
  return ani;
}

// The cup rig is one entry for every popup it stands on; it draws on that popup's layer.
Animator* BuildCup(const SceneSheet& sheet, Node* cup, int layer) {
  sheet.BuildParts("cupRig", cup);
  std::vector<SpriteRenderer*> srs;
  cup->GetComponentsInChildren<SpriteRenderer>(srs, true);
  for (auto* sr : srs) sr->sortingLayer = layer;
  return AddCupClips(cup);
}

// A panel from the sheet takes the popup width the screen leaves.
void FitPanel(Node* panel, float width) {
  if (auto* frame = SceneSheet::Part(panel, "Frame")->GetComponent<SpriteRenderer>()) frame->size.x = width;
}

// Adds entry `id`'s nodes under `parent`, moved by `by`: the sheet places them from a line
// (the title's, a panel's top edge) that the screen's size sets.
void BuildFrom(const SceneSheet& sheet, const std::string& id, Node* parent, Vec3 by) {
  const int before = parent->ChildCount();
  sheet.BuildParts(id, parent);
  const std::vector<Node*>& made = parent->Children();
  for (size_t i = static_cast<size_t>(before); i < made.size(); ++i) made[i]->localPosition += by;
}

// The sheet's button or label at `path`; under a refused sheet, a stand-in that never shows.
Button* ButtonAt(Node* root, const std::string& path) {
  Node* n = SceneSheet::Part(root, path);
  auto* b = n->GetComponent<Button>();
  return b ? b : n->AddComponent<Button>();
}

TextLabel* LabelAt(Node* root, const std::string& path) {
  Node* n = SceneSheet::Part(root, path);
  auto* l = n->GetComponent<TextLabel>();
  return l ? l : n->AddComponent<TextLabel>();
}

// What a press on the sheet's button `path` does.
Button* OnClick(Node* root, const std::string& path, std::function<void()> onClick) {
  Button* b = ButtonAt(root, path);
  b->AddListener(std::move(onClick));
  return b;
}

void Burst(ParticleEmitter* em, int layer) {
  em->spriteName = "particle";
  em->burst = 36;
  em->duration = 0;
  em->lifeMin = 0.6f;
  em->lifeMax = 1.1f;
  em->speedMin = 2.0f;
  em->speedMax = 4.2f;
  em->gravity = Vec2(0, -2.5f);
  em->drag = 1.2f;
  em->sizeStart = 0.26f;
  em->sizeEnd = 0.04f;
  em->colors = {Color::FromHex("#FFC526"), Color::FromHex("#FF4DB0"), Color::FromHex("#5EE6FF"),
                Color::FromHex("#6CF07A"), Color::FromHex("#FFFFFF")};
  em->sortingLayer = layer;
  em->sortingOrder = 40;
  em->playOnEnable = false;
}

}  // namespace

// The controls of a replay in the header's places of pause, home and the rotate switch, and
// the sign shown over the board while it is paused.
void BuildReplayControls(Node* gameNode, const UiSceneRefs& refs, Node* btPause, Node* btHome,
                         GameController* gc) {
  const SceneSheet& sheet = GameContent::Sheet();
  Node* bar = SceneSheet::Part(refs.header, "ReplayBar");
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
  Node* caption = SceneSheet::Part(bar, "txReplayCaption");
  const Vec3 above = caption->localPosition;
  caption->SetPosition(Vec3(above.x, (board ? board->Position().y : 0) + above.y, 0));
  player->pausedSign = sheet.Build("replayPaused", gameNode);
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
    ui::FitShield(sheet.Build("homeBackdrop", homeNode), screen);
    const float titleY = hh * 0.52f;
    const float playY = std::min(-0.4f, titleY - 3.7f);
    const float rowY = playY - 2.0f;
    BuildFrom(sheet, "homeTitle", homeNode, Vec3(0, titleY, 0));
    BuildFrom(sheet, "homePlay", homeNode, Vec3(0, playY, 0));
    BuildFrom(sheet, "homeRow", homeNode, Vec3(0, rowY, 0));
    lhome->bestRow = SceneSheet::Part(homeNode, "BestRow");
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
      lhome->heldLooks.push_back(SceneSheet::Part(homeNode, caption));
  }
  homeNode->SetActive(false);

  // --- popup layer --------------------------------------------------------------------------------
  const int P = ui::SORT_POPUP;
  Node* popupNode = scene.CreateNode("PopupController");
  auto* popups = popupNode->AddComponent<PopupController>();
  ui::FitShield(sheet.Build("popupDim", popupNode), screen);
  const float pw = std::min(6.4f, 2 * hw - 0.6f);

  {  // pause: four pills, the last one the rotators with their count on a badge
    Node* n = sheet.Build("popupPause", popupNode);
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
    Node* n = sheet.Build("popupSetting", popupNode);
    if (auto* frame = SceneSheet::Part(n, "Frame")->GetComponent<SpriteRenderer>())
      frame->size = Vec2(pw, height);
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
      t->_img = SceneSheet::Part(b, "Icon")->GetComponent<SpriteRenderer>();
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
    setting->bestRow = SceneSheet::Part(n, "BestRow");
    setting->txBestScore = LabelAt(n, "BestRow/txBestScore");
    BuildFrom(sheet, "settingBottom", n, Vec3(0, -top, 0));
    setting->btContinue = ButtonAt(n, "btContinue");
    popups->popupSetting = setting;
  }
  popups->popupStats = PopupStats::Build(popupNode, pw)->GetNode();
  {  // game over
    Node* n = sheet.Build("popupGameOver", popupNode);
    FitPanel(n, pw);
    auto* over = n->AddComponent<PopupGameOver>();
    over->cupAnimation = BuildCup(sheet, SceneSheet::Part(n, "Cup"), P);
    sheet.BuildParts("popupGameOverBody", n);
    over->objLabelNew = SceneSheet::Part(n, "objLabelNew");
    over->TxtScore = LabelAt(n, "TxtScore");
    over->TxtBestScore = LabelAt(n, "BestRow/TxtBestScore");
    over->bestRow = SceneSheet::Part(n, "BestRow");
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
    Node* n = sheet.Build("popupConfirm", popupNode);
    FitPanel(n, pw);
    ui::FitShield(SceneSheet::Part(n, "Dim"), screen);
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
    ui::FitShield(SceneSheet::Part(highNode, "Dim"), screen);
    // A panel of its own, so the title and OK stand on it and not on the greyed board.
    FitPanel(highNode, pw);
    high->spineCup = BuildCup(sheet, SceneSheet::Part(highNode, "Cup"), S);
    high->animCup = "cup_once";
    high->txScore = LabelAt(highNode, "txScore");
    high->btOk = ButtonAt(highNode, "btOk");
    // The confetti falls from the top edge across the whole width.
    Node* papers = SceneSheet::Part(highNode, "fxPapers");
    papers->localPosition.y += hh;
    auto* confetti = papers->AddComponent<ParticleEmitter>();
    confetti->spriteName = "ui_confetti";
    confetti->burst = 30;
    confetti->rate = 45;
    confetti->duration = 2.5f;
    confetti->emitBox = Vec2(2 * hw, 0.2f);
    confetti->angle = -90;
    confetti->spread = 40;
    confetti->speedMin = 0.8f;
    confetti->speedMax = 2.2f;
    confetti->gravity = Vec2(0, -1.6f);
    confetti->lifeMin = 2.5f;
    confetti->lifeMax = 4.0f;
    confetti->sizeStart = confetti->sizeEnd = 0.22f;
    confetti->spinMin = -360;
    confetti->spinMax = 360;
    confetti->endTint = Color(1, 1, 1, 0.6f);
    confetti->colors = {Color::FromHex("#FFC526"), Color::FromHex("#FF4DB0"), Color::FromHex("#5EE6FF"),
                        Color::FromHex("#6CF07A"), Color::FromHex("#B784FF")};
    confetti->sortingLayer = S;
    confetti->sortingOrder = 30;
    confetti->playOnEnable = false;
    high->fxPapers = confetti;
    high->fxFirework = SceneSheet::Part(highNode, "fxFirework")->AddComponent<ParticleEmitter>();
    Burst(high->fxFirework, S);
  }

  // --- fireworks when a game passes the best score, and its ribbon over the board ------------------
  // The sheet places both from the board's centre.
  Node* board = scene.Find("BoardContainer");
  const Vec3 boardAt(0, board ? board->Position().y : 0, 0);
  // Five bursts about the board that go on throwing sparks for a second: not a dust.
  Node* fireworks = sheet.Build("objFirework", scene);
  for (Node* spot : fireworks->Children()) {
    spot->localPosition += boardAt;
    auto* em = spot->AddComponent<ParticleEmitter>();
    Burst(em, DataStatic::SORT_UI);
    em->burst = 56;
    em->sizeStart = 0.34f;
    em->sizeEnd = 0.06f;
    em->speedMin = 2.5f;
    em->speedMax = 5.5f;
    em->lifeMin = 0.8f;
    em->lifeMax = 1.4f;
    em->rate = 40;
    em->duration = 1.2f;
  }
  Node* newBest = sheet.Build("objNewBest", scene);
  newBest->localPosition += boardAt;

  // --- loading overlay and notice ---------------------------------------------------------------------
  Node* loading = sheet.Build("objLoading", scene);
  ui::FitShield(SceneSheet::Part(loading, "Dim"), screen);

  Node* notifyNode = scene.CreateNode("NotifyController");
  auto* notify = notifyNode->AddComponent<NotifyController>();
  // The sheet places the notice from the screen's bottom edge.
  Node* group = sheet.Build("objNotify", notifyNode);
  group->localPosition.y += -hh;
  notify->TxtContent = LabelAt(group, "TxtContent");
  // Over a popup or the home screen the notice keeps to the bottom edge, clear of the panels;
  // over the game it stands on the board's upper rows, clear of the pieces and the hints.
  notify->covers = {homeNode, popupNode, highNode};
  notify->board = board;
  notify->lowY = group->localPosition.y;
  notify->canvasGroup = group;
  notify->NotifyRect = SceneSheet::Part(group, "NotifyRect");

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
