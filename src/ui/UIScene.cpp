// The screens' scene objects and their wiring. Every button comes from ui::MakeButton.
#include "ui/UIScene.h"

#include <algorithm>
#include <array>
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
using ui::ButtonSpec;
using ui::Look;

namespace {

const Color kGoldText(1.0f, 0.85f, 0.35f, 1);
const Color kSoftText(0.82f, 0.86f, 1.0f, 1);

using engine::kit::Track;

// The trophy: a small rig of base, body, handles and star, with "cup_once" and "cup_loop".
Animator* BuildCup(Node* parent, int layer, float scale, Vec3 at) {
  Node* cup = parent->CreateChild("Cup");
  cup->localPosition = at;
  cup->localScale = Vec3(scale, scale, 1);
  Node* rig = cup->CreateChild("Rig");
  Node* base = rig->CreateChild("Base");
  base->localPosition = Vec3(0, -0.78f, 0);
  ui::Sprite(base, "ui_cup_base", layer, 20, Vec2(1.0f, 0.5f));
  Node* body = rig->CreateChild("Body");
  body->localPosition = Vec3(0, 0.1f, 0);
  ui::Sprite(body, "ui_cup_body", layer, 22, Vec2(1.3f, 1.3f));
  Node* left = body->CreateChild("HandleL");
  left->localPosition = Vec3(-0.72f, 0.25f, 0);
  ui::Sprite(left, "ui_cup_handle", layer, 21, Vec2(0.45f, 0.6f));
  Node* right = body->CreateChild("HandleR");
  right->localPosition = Vec3(0.72f, 0.25f, 0);
  ui::Sprite(right, "ui_cup_handle", layer, 21, Vec2(0.45f, 0.6f))->flipX = true;
  Node* star = body->CreateChild("Star");
  star->localPosition = Vec3(0, 0.28f, 0);
  ui::Sprite(star, "ui_icon_star", layer, 23, Vec2(0.5f, 0.5f))->color = Color(1, 0.97f, 0.75f, 1);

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

Node* Panel(Node* parent, const std::string& name, Vec2 size, int layer, const std::string& title, float titleY) {
  Node* p = parent->CreateChild(name);
  Node* frame = p->CreateChild("Frame");
  ui::Sprite(frame, "ui_panel", layer, 5, size);
  if (!title.empty()) ui::Label(p, "Title", title, 0.62f, Color::White(), layer, 12, Vec3(0, titleY, 0));
  p->SetActive(false);
  return p;
}

ParticleEmitter* Burst(Node* parent, const std::string& name, int layer) {
  Node* n = parent->CreateChild(name);
  auto* em = n->AddComponent<ParticleEmitter>();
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
  return em;
}

}  // namespace

// The controls of a replay in the header's places of pause, home and the rotate switch, and
// the sign shown over the board while it is paused.
void BuildReplayControls(Node* gameNode, const UiSceneRefs& refs, Node* btPause, Node* btHome,
                         GameController* gc) {
  const int L = DataStatic::SORT_UI;
  Node* bar = refs.header->CreateChild("ReplayBar");
  auto* player = gameNode->AddComponent<ReplayPlayer>();
  player->bar = bar;
  ui::MakeButton(bar, {"btReplayLeave", Look::Round, {0.86f, 0.86f}, "", "ui_icon_close", L, refs.pauseAt},
                 [player] { player->Leave(); });
  ui::MakeButton(bar, {"btReplayPause", Look::Round, {0.86f, 0.86f}, "", "ui_icon_pause", L, refs.homeAt},
                 [player] { player->TogglePause(); });
  Node* rotate = gc ? gc->_btnRotateOn : nullptr;
  Vec3 speedAt = rotate ? rotate->Position() - refs.header->Position() : Vec3(2.75f, -0.72f, 0);
  Button* speed = ui::MakeButton(bar, {"btReplaySpeed", Look::Violet, {1.25f, 0.8f}, "1x", "", L, speedAt},
                                 [player] { player->ToggleSpeed(); });
  player->txSpeed = speed->GetNode()->Find("Text")->GetComponent<TextLabel>();
  bar->SetActive(false);
  // Over the board's top edge, so every layout of the header leaves it free.
  Node* board = gc ? gc->_bgItemInGameContainer : nullptr;
  Node* caption = bar->CreateChild("txReplayCaption");
  caption->SetPosition(Vec3(0, board ? board->Position().y + 3.45f + 0.24f : 3.9f, 0));
  ui::Label(caption, "Text", "REPLAY", 0.3f, kSoftText, L, 12);
  Node* sign = gameNode->CreateChild("ReplayPaused");
  auto* text =
      ui::Label(sign, "Text", "PAUSED", 0.9f, Color::White(), ui::SORT_HOME - 1, 40, Vec3(0, 0.4f, 0));
  text->outline = 0.14f;
  sign->SetActive(false);
  player->pausedSign = sign;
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
    ButtonSpec pause{"btPause", Look::Round, {0.86f, 0.86f}, "", "ui_icon_pause", DataStatic::SORT_UI, refs.pauseAt};
    Button* btPause = ui::MakeButton(refs.header, pause, [lgame] { lgame->ButtonPauseClick(); });
    if (gc) gc->objBtPause = btPause->GetNode();  // hidden while the first-run tutorial runs
    ButtonSpec home{"btHomeInGame", Look::Round, {0.86f, 0.86f}, "", "ui_icon_home", DataStatic::SORT_UI, refs.homeAt};
    Button* btHome = ui::MakeButton(refs.header, home, [lgame] { lgame->ButtonHomeClick(); });
    BuildReplayControls(gameNode, refs, btPause->GetNode(), btHome->GetNode(), gc);
  }
  if (refs.footer) refs.footer->SetParent(gameNode);
  gameNode->SetActive(false);

  // --- home layer -------------------------------------------------------------------------------
  const int H = ui::SORT_HOME;
  Node* homeNode = scene.CreateNode("LHome");
  auto* lhome = homeNode->AddComponent<LHome>();
  {
    Node* back = homeNode->CreateChild("HomeBackdrop");
    ui::Sprite(back, "bg_gradient", H, 0, screen);
    back->AddComponent<Button>()->size = screen;
    back->GetComponent<Button>()->sortingLayer = H;
    back->GetComponent<Button>()->focusable = false;
    const float titleY = hh * 0.52f;
    // A row of jewels over the title, in the board's colours.
    const char* cells[] = {"cell_blue", "cell_orange", "cell_pink", "cell_sky", "cell_green"};
    Node* jewels = homeNode->CreateChild("Jewels");
    jewels->localPosition = Vec3(0, titleY + 1.25f, 0);
    for (int i = 0; i < 5; ++i) {
      Node* j = jewels->CreateChild(std::string("Jewel") + std::to_string(i));
      j->localPosition = Vec3((i - 2) * 0.86f, (i % 2) * 0.18f, 0);
      ui::Sprite(j, cells[i], H, 3, Vec2(0.78f, 0.78f));
    }
    auto* title = ui::Label(homeNode, "Title", "BLOCK PUZZLE", 1.05f, Color::White(), H, 5, Vec3(0, titleY, 0));
    title->outline = 0.14f;
    ui::Label(homeNode, "Subtitle", "turn the pieces, clear the lines", 0.36f, kSoftText, H, 5,
              Vec3(0, titleY - 0.85f, 0));
    Node* bestRow = homeNode->CreateChild("BestRow");
    bestRow->localPosition = Vec3(0, titleY - 2.0f, 0);
    ui::Sprite(bestRow->CreateChild("Crown"), "crown", H, 5, Vec2(0.62f, 0.62f));
    ui::Label(bestRow, "BestCaption", "BEST", 0.42f, kSoftText, H, 5);
    lhome->txtBestScore = ui::Label(bestRow, "txtBestScore", "0", 0.62f, kGoldText, H, 5);
    lhome->bestRow = bestRow;

    const float playY = std::min(-0.4f, titleY - 3.7f);
    lhome->btPlay = ui::MakeButton(homeNode, {"btPlay", Look::Green, {3.9f, 1.4f}, "PLAY", "", H, Vec3(0, playY, 0)}, nullptr);
    const float rowY = playY - 2.0f;
    const float xs[] = {-2.4f, -0.8f, 0.8f, 2.4f};
    lhome->btSetting = ui::MakeButton(
        homeNode, {"btSetting", Look::Round, {1.15f, 1.15f}, "", "ui_icon_gear", H, Vec3(xs[0], rowY, 0)},
        nullptr);
    lhome->btRotate = ui::MakeButton(
        homeNode, {"btRotate", Look::Round, {1.15f, 1.15f}, "", "rotate_icon", H, Vec3(xs[1], rowY, 0)},
        nullptr);
    lhome->btStats = ui::MakeButton(
        homeNode, {"btStats", Look::Round, {1.15f, 1.15f}, "", "", H, Vec3(xs[2], rowY, 0)}, nullptr);
    {  // its icon: three rising bars
      Node* icon = lhome->btStats->GetNode()->CreateChild("Icon");
      const float hs[] = {0.22f, 0.36f, 0.5f};
      for (int b = 0; b < 3; ++b) {
        Node* bar = icon->CreateChild("Bar" + std::to_string(b));
        bar->localPosition = Vec3((b - 1) * 0.17f, hs[b] * 0.5f - 0.24f, 0);
        ui::Sprite(bar, "ui_white", H, 11, Vec2(0.12f, hs[b]));
      }
    }
    lhome->btRate = ui::MakeButton(
        homeNode, {"btRate", Look::Round, {1.15f, 1.15f}, "", "ui_icon_star", H, Vec3(xs[3], rowY, 0)},
        nullptr);
    lhome->textNumberRotate = ui::Badge(lhome->btRotate->GetNode(), "BadgeRotate", Vec3(0.42f, 0.42f, 0), H);
    const char* captions[] = {"Settings", "Rotators", "Statistics", "Rate"};
    lhome->heldLooks = {lhome->btSetting->GetNode(), lhome->btRotate->GetNode(), lhome->btStats->GetNode(),
                        lhome->btRate->GetNode()};
    for (int i = 0; i < 4; ++i)
      lhome->heldLooks.push_back(ui::Label(homeNode, std::string("Caption") + captions[i], captions[i], 0.3f,
                                           kSoftText, H, 5, Vec3(xs[i], rowY - 0.9f, 0))
                                     ->GetNode());
  }
  homeNode->SetActive(false);

  // --- popup layer --------------------------------------------------------------------------------
  const int P = ui::SORT_POPUP;
  Node* popupNode = scene.CreateNode("PopupController");
  auto* popups = popupNode->AddComponent<PopupController>();
  ui::MakeShield(popupNode, "Dim", screen, P, 0.62f);
  const float pw = std::min(6.4f, 2 * hw - 0.6f);

  {  // pause: four pills, the last one the rotators with their count on a badge
    Node* n = Panel(popupNode, "popupPause", Vec2(pw, 7.0f), P, "PAUSED", 2.68f);
    auto* pause = n->AddComponent<PopupPause>();
    ui::MakeButton(n, {"btContinue", Look::Green, {3.8f, 1.0f}, "CONTINUE", "", P, Vec3(0, 1.5f, 0)},
                   [pause] { pause->ButtonContinueClick(); });
    ui::MakeButton(n, {"btReplay", Look::Blue, {3.8f, 1.0f}, "RESTART", "", P, Vec3(0, 0.3f, 0)},
                   [pause] { pause->ButtonReplayClick(); });
    ui::MakeButton(n, {"btMenu", Look::Orange, {3.8f, 1.0f}, "HOME", "", P, Vec3(0, -0.9f, 0)},
                   [pause] { pause->ButtonMenuClick(); });
    pause->btRotate = ui::MakeButton(
        n, {"btRotate", Look::Violet, {3.8f, 1.0f}, "ROTATORS", "rotate_icon", P, Vec3(0, -2.1f, 0)},
        [pause] { pause->ClickBtRotate(); });
    pause->txRotate = ui::Badge(pause->btRotate->GetNode(), "BadgeRotate", Vec3(1.72f, 0.36f, 0), P);
    popups->popupPause = pause;
  }
  {  // settings: switches in rows of three, the panel as tall as its rows
    // A stored switch (`key`) or, without one, the sound or the music switch.
    struct SwitchSpec {
      const char* name;
      const char* caption;
      const char* onIcon;
      const char* offIcon;
      const char* key;
    };
    static const SwitchSpec kSwitches[] = {
        {"btSound", "Sound", "ui_icon_sound_on", "ui_icon_sound_off", nullptr},
        {"btMusic", "Music", "ui_icon_music_on", "ui_icon_music_off", nullptr},
        {"btVibration", "Vibration", "ui_icon_vibration", "ui_icon_vibration", Haptics::KEY_VIBRATION}};
    // Vibration is offered only where the device can buzz.
    const int count = Haptics::Available() ? 3 : 2;
    const int rows = (count + 2) / 3;
    // Under the icons, the access switches: a caption and an ON / OFF pill on a row each.
    const int accessRows = 2;
    const float rowStep = 2.0f, accessStep = 0.95f;
    const float height = 4.6f + rowStep * float(rows) + accessStep * float(accessRows), top = height * 0.5f;
    Node* n = Panel(popupNode, "popupSetting", Vec2(pw, height), P, "SETTINGS", top - 0.75f);
    auto* setting = n->AddComponent<PopupSetting>();
    setting->btClose = ui::MakeButton(n,
                                      {"btClose",
                                       Look::Round,
                                       {0.8f, 0.8f},
                                       "",
                                       "ui_icon_close",
                                       P,
                                       Vec3(pw * 0.5f - 0.55f, top - 0.55f, 0)},
                                      nullptr);
    for (int i = 0; i < count; ++i) {
      const SwitchSpec& sw = kSwitches[i];
      const int row = i / 3, inRow = std::min(3, count - row * 3);
      const float x = (float(i % 3) - float(inRow - 1) * 0.5f) * 1.9f, y = top - 2.3f - rowStep * float(row);
      auto* b =
          ui::MakeButton(n, {sw.name, Look::Round, {1.3f, 1.3f}, "", sw.onIcon, P, Vec3(x, y, 0)}, nullptr);
      auto* img = b->GetNode()->Find("Icon")->GetComponent<SpriteRenderer>();
      auto* t = b->GetNode()->AddComponent<ButtonSound>();
      t->_isButtonSound = i == 0;
      if (sw.key) t->switchKey = sw.key;
      t->_img = img;
      t->OnSprite = sw.onIcon;
      t->OffSprite = sw.offIcon;
      ui::Label(n, std::string(sw.name) + "Caption", sw.caption, 0.34f, kSoftText, P, 12,
                Vec3(x, y - 0.9f, 0));
    }
    auto makeAccessSwitch = [&](const char* name, const char* caption, float y, bool (*get)(),
                                void (*set)(bool)) {
      ui::Label(n, std::string(name) + "Caption", caption, 0.4f, Color::White(), P, 12, Vec3(-2.45f, y, 0))
          ->align = TextAlign::Left;
      auto* b =
          ui::MakeButton(n, {name, Look::Green, {1.5f, 0.72f}, "OFF", "", P, Vec3(1.75f, y, 0)}, nullptr);
      auto* sw = b->GetNode()->AddComponent<ButtonSwitch>();
      sw->face = b->GetNode()->GetComponent<SpriteRenderer>();
      sw->state = b->GetNode()->Find("Text")->GetComponent<TextLabel>();
      sw->get = get;
      sw->set = set;
    };
    const float accessY = top - 2.3f - rowStep * float(rows) + 0.2f;
    makeAccessSwitch("btColourBlind", "Colour-blind", accessY, &Accessibility::ColourBlind,
                     &Accessibility::SetColourBlind);
    makeAccessSwitch("btReducedMotion", "Reduced motion", accessY - accessStep, &Accessibility::ReducedMotion,
                     &Accessibility::SetReducedMotion);
    const float bestY = accessY - accessStep * float(accessRows);
    Node* bestRow = n->CreateChild("BestRow");
    bestRow->localPosition = Vec3(0, bestY, 0);
    ui::Sprite(bestRow->CreateChild("Crown"), "crown", P, 12, Vec2(0.42f, 0.42f));
    ui::Label(bestRow, "BestCaption", "BEST", 0.36f, kSoftText, P, 12);
    setting->txBestScore = ui::Label(bestRow, "txBestScore", "0", 0.5f, kGoldText, P, 12);
    setting->bestRow = bestRow;
    setting->btContinue = ui::MakeButton(
        n, {"btContinue", Look::Green, {3.6f, 1.0f}, "CONTINUE", "", P, Vec3(0, -top + 1.05f, 0)}, nullptr);
    popups->popupSetting = setting;
  }
  popups->popupStats = PopupStats::Build(popupNode, pw)->GetNode();
  {  // game over
    Node* n = Panel(popupNode, "popupGameOver", Vec2(pw, 9.3f), P, "GAME OVER", 3.85f);
    auto* over = n->AddComponent<PopupGameOver>();
    over->cupAnimation = BuildCup(n, P, 0.9f, Vec3(0, 2.0f, 0));
    Node* labelNew = n->CreateChild("objLabelNew");
    labelNew->localPosition = Vec3(0, 0.72f, 0);
    ui::Sprite(labelNew, "ui_pill", P, 14, Vec2(2.4f, 0.6f))->color = Color::FromHex("#FF5CBCFF");
    ui::Label(labelNew, "Text", "NEW BEST!", 0.36f, Color::White(), P, 15);
    over->objLabelNew = labelNew;
    ui::Label(n, "ScoreCaption", "SCORE", 0.36f, kSoftText, P, 12, Vec3(0, 0.0f, 0));
    over->TxtScore = ui::Label(n, "TxtScore", "0", 1.1f, Color::White(), P, 12, Vec3(0, -0.7f, 0));
    Node* bestRow = n->CreateChild("BestRow");
    bestRow->localPosition = Vec3(0, -1.5f, 0);
    ui::Sprite(bestRow->CreateChild("Crown"), "crown", P, 12, Vec2(0.45f, 0.45f));
    over->TxtBestScore = ui::Label(bestRow, "TxtBestScore", "0", 0.46f, kGoldText, P, 12);
    over->bestRow = bestRow;
    over->btReplay = ui::MakeButton(
        n, {"btReplay", Look::Green, {3.6f, 1.0f}, "REPLAY", "", P, Vec3(0, -2.5f, 0)}, nullptr);
    // The round buttons keep clear of the frame; the row closes up when Rate goes.
    const float rowY = -3.6f;
    over->btHome = ui::MakeButton(
        n, {"btHome", Look::Round, {0.95f, 0.95f}, "", "ui_icon_home", P, Vec3(-1.5f, rowY, 0)}, nullptr);
    over->btRate = ui::MakeButton(
        n, {"btRate", Look::Round, {0.95f, 0.95f}, "", "ui_icon_star", P, Vec3(0, rowY, 0)}, nullptr);
    over->btRotate = ui::MakeButton(
        n, {"btRotate", Look::Round, {0.95f, 0.95f}, "", "rotate_icon", P, Vec3(1.5f, rowY, 0)}, nullptr);
    over->txNumberRotate = ui::Badge(over->btRotate->GetNode(), "BadgeRotate", Vec3(0.36f, 0.36f, 0), P);
    popups->popupGameOver = over;
  }
  {  // confirmation, above the other popups of the layer
    Node* n = Panel(popupNode, "popupConfirm", Vec2(pw, 4.6f), P, "", 0);
    n->AddComponent<Animator>();  // no "Show" state: it pops in
    Button* shield = ui::MakeShield(n, "Dim", screen, P, 0.35f);
    shield->GetNode()->SetSiblingIndex(0);
    auto* confirm = n->AddComponent<PopupConfirm>();
    confirm->txTitle = ui::Label(n, "txTitle", "", 0.62f, Color::White(), P, 22, Vec3(0, 1.55f, 0));
    confirm->txContent = ui::Label(n, "txContent", "", 0.4f, kSoftText, P, 22, Vec3(0, 0.35f, 0));
    confirm->btYes = ui::MakeButton(n, {"btYes", Look::Green, {2.3f, 0.95f}, "YES", "", P, Vec3(-1.35f, -1.35f, 0)}, nullptr);
    confirm->btNo = ui::MakeButton(n, {"btNo", Look::Pink, {2.3f, 0.95f}, "NO", "", P, Vec3(1.35f, -1.35f, 0)}, nullptr);
    // Drawn and pressed above the popup it asks over, its shield over that popup's badges too.
    constexpr int kAbove = 40;
    std::vector<SpriteRenderer*> srs;
    n->GetComponentsInChildren<SpriteRenderer>(srs, true);
    for (auto* sr : srs) sr->sortingOrder += kAbove;
    std::vector<TextLabel*> labels;
    n->GetComponentsInChildren<TextLabel>(labels, true);
    for (auto* l : labels) l->sortingOrder += kAbove;
    for (auto* b : {confirm->btYes, confirm->btNo}) b->sortingOrder += kAbove;
    shield->sortingOrder = kAbove - 5;
    if (auto* dim = shield->GetNode()->GetComponent<SpriteRenderer>()) dim->sortingOrder = kAbove - 5;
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
    ui::MakeShield(highNode, "Dim", screen, S, 0.7f);
    // A panel of its own, so the title and OK stand on it and not on the greyed board.
    ui::Sprite(highNode->CreateChild("Frame"), "ui_panel", S, 5, Vec2(std::min(6.4f, 2 * hw - 0.6f), 8.0f))
        ->GetNode()
        ->localPosition = Vec3(0, 0.2f, 0);
    ui::Label(highNode, "Title", "NEW HIGH SCORE!", 0.64f, kGoldText, S, 12, Vec3(0, 3.35f, 0))->outline =
        0.14f;
    high->spineCup = BuildCup(highNode, S, 1.5f, Vec3(0, 0.9f, 0));
    high->animCup = "cup_once";
    high->txScore = ui::Label(highNode, "txScore", "0", 1.2f, Color::White(), S, 12, Vec3(0, -1.35f, 0));
    high->btOk = ui::MakeButton(highNode, {"btOk", Look::Green, {3.0f, 1.05f}, "OK", "", S, Vec3(0, -3.0f, 0)}, nullptr);
    Node* papers = highNode->CreateChild("fxPapers");
    papers->localPosition = Vec3(0, hh + 0.3f, 0);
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
    high->fxFirework = Burst(highNode, "fxFirework", S);
  }
  highNode->SetActive(false);

  // --- fireworks when a game passes the best score, and its ribbon over the board ------------------
  // Five bursts about the board that go on throwing sparks for a second: not a dust.
  Node* board = scene.Find("BoardContainer");
  const float boardY = board ? board->Position().y : 0;
  Node* fireworks = scene.CreateNode("objFirework");
  const Vec2 spots[] = {{-2.0f, 2.0f}, {2.1f, 1.4f}, {0.0f, 2.6f}, {-1.6f, -0.6f}, {1.8f, -1.0f}};
  for (int i = 0; i < 5; ++i) {
    ParticleEmitter* em = Burst(fireworks, "Burst" + std::to_string(i), DataStatic::SORT_UI);
    em->burst = 56;
    em->sizeStart = 0.34f;
    em->sizeEnd = 0.06f;
    em->speedMin = 2.5f;
    em->speedMax = 5.5f;
    em->lifeMin = 0.8f;
    em->lifeMax = 1.4f;
    em->rate = 40;
    em->duration = 1.2f;
    em->GetNode()->localPosition = Vec3(spots[i].x, boardY + spots[i].y, 0);
  }
  fireworks->SetActive(false);
  Node* newBest = scene.CreateNode("objNewBest");
  newBest->localPosition = Vec3(0, boardY + 1.6f, 0);
  ui::Sprite(newBest, "ui_pill", DataStatic::SORT_UI, 36, Vec2(4.6f, 1.2f))->color =
      Color::FromHex("#FF5CBCFF");
  auto* bestWords = ui::Label(newBest, "Text", "NEW BEST!", 0.62f, Color::White(), DataStatic::SORT_UI, 37,
                              Vec3(0, 0.02f, 0));
  bestWords->outline = 0.14f;
  newBest->SetActive(false);

  // --- loading overlay and notice ---------------------------------------------------------------------
  Node* loading = scene.CreateNode("objLoading");
  ui::MakeShield(loading, "Dim", screen, ui::SORT_NOTICE, 0.8f);
  ui::Label(loading, "Text", "Loading...", 0.6f, Color::White(), ui::SORT_NOTICE, 5);
  loading->SetActive(false);

  Node* notifyNode = scene.CreateNode("NotifyController");
  auto* notify = notifyNode->AddComponent<NotifyController>();
  Node* group = notifyNode->CreateChild("objNotify");
  const float lowY = -hh + 0.75f;
  group->localPosition = Vec3(0, lowY, 0);
  Node* rect = group->CreateChild("NotifyRect");
  ui::Sprite(rect, "ui_panel", ui::SORT_NOTICE, 10, Vec2(5.6f, 0.8f))->color =
      Color(0.45f, 0.45f, 0.55f, 0.95f);
  notify->TxtContent = ui::Label(group, "TxtContent", "", 0.36f, Color::White(), ui::SORT_NOTICE, 12);
  // Over a popup or the home screen the notice keeps to the bottom edge, clear of the panels;
  // over the game it stands on the board's upper rows, clear of the pieces and the hints.
  notify->covers = {homeNode, popupNode, highNode};
  notify->board = board;
  notify->lowY = lowY;
  notify->canvasGroup = group;
  notify->NotifyRect = rect;

  // --- wiring -------------------------------------------------------------------------------------------
  uic->HomePage = lhome;
  uic->GamePage = lgame;
  uic->Popup = popups;
  uic->Highscore = high;
  uic->objFirework = fireworks;
  uic->objNewBest = newBest;
  uic->txtRibbon = bestWords;
  uic->objHeader = refs.header;
  uic->objFooter = refs.footer;
  if (gc) gc->objLoading = loading;
}
