// The home screen, the back key in every screen state, popups over the board, notices, the
// music, the header slide-in, and the header and board inside every screen shape.
#include <cmath>
#include <functional>

#include "ScreensFixture.h"
#include "engine/render/Camera.h"
#include "engine/settings/Settings.h"
#include "ui/CameraController.h"
#include "ui/NotifyController.h"

using engine::Settings;

namespace {

class Screens : public ScreensFixture {
 public:
  // Opened for the table rows below, which reach their screen state from outside.
  using BoardFixture::Boot;
  using BoardFixture::H;
  using ScreensFixture::PlayLastMove;
  using ScreensFixture::Press;
  using ScreensFixture::SetUpLastMove;
  // Back to the home screen through the pause popup's Home.
  void GoHome() {
    Press("btPause");
    Press("btMenu");
    H().Frames(2);
    ASSERT_TRUE(Shown("LHome"));
  }
};

TEST_F(Screens, HomeHoldsItsOtherButtonsForFiveSecondsAndStartsTheFirstGameItself) {
  Boot({}, false);  // a fresh launch, watched from its first frame
  FramesUntil([] { return HomeChecking(); }, 10);
  EXPECT_TRUE(Shown("LHome"));
  EXPECT_FALSE(Shown("LGame"));
  // The badge shows the count the game spends.
  EXPECT_EQ(Text("Count"), std::to_string(GameController::NumRotate()));
  // What the hold keeps inactive looks inactive, until the hold ends.
  for (const char* name : {"btSetting", "btRotate", "btRate", "CaptionSettings"})
    EXPECT_LT(FindShown(name)->opacity, 0.6f) << name;
  EXPECT_FLOAT_EQ(FindShown("btPlay")->opacity, 1.0f);
  H().TakeSounds();
  Press("btSetting");
  Press("btRotate");
  H().Seconds(1);
  EXPECT_EQ(Count(H().TakeSounds(), "click"), 0) << "Settings and Rotators never click";
  EXPECT_FALSE(Shown("popupSetting"));
  EXPECT_FALSE(Shown("popupShop"));
  EXPECT_FALSE(Gc()->IsPlaying);
  H().Seconds(4.2);
  EXPECT_TRUE(Gc()->IsPlaying);
  EXPECT_TRUE(Shown("LGame"));
  EXPECT_FALSE(Shown("LHome"));
  EXPECT_FLOAT_EQ(H().Find("btSetting")->opacity, 1.0f);
}

// Play during the hold starts the game at once, by the path the hold's end would take: the
// tutorial for a new player, the stored game when there is one, else a new game; and Play on
// a later visit's hold (after the in-game Home) starts one too.
TEST_F(Screens, PlayDuringTheHoldStartsTheGameAtOnce) {
  struct Case {
    const char* name;
    bool firstRun;
    bool stored;
    bool laterVisit;
  };
  const Case cases[] = {
      {"new game", false, false, false},
      {"stored game", false, true, false},
      {"tutorial", true, false, false},
      {"after the in-game Home", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    firstRun_ = c.firstRun;
    engine::Harness::Options o;
    if (c.stored)
      o.settings["keyMap"] = std::string(
          R"({"score":42,"dataMap":[56,57],"dataColor":[3,3],"infoBlockSaves":[{"indexSpawn":0,"idPrefab":4,"idColor":1}]})");
    Boot(o, c.laterVisit);
    if (c.laterVisit) {
      Press("btHomeInGame");
      H().Frames(2);
    }
    H().Seconds(0.5);
    ASSERT_TRUE(HomeChecking()) << "Play is tapped within the hold";
    Press("btPlay");
    H().Seconds(0.5);
    EXPECT_TRUE(Gc()->IsPlaying);
    EXPECT_TRUE(Shown("LGame"));
    EXPECT_FALSE(Shown("LHome"));
    EXPECT_EQ(GameController::isTutorial, c.firstRun);
    if (c.stored) {
      EXPECT_EQ(GameController::Score(), 42);
      EXPECT_EQ(OccupiedCells(), (std::vector<int>{56, 57}));
    }
    // The hold's own end starts nothing more.
    const int score = GameController::Score();
    H().TakeSounds();
    H().Seconds(5);
    EXPECT_EQ(Count(H().TakeSounds(), "StartLevel"), 0);
    EXPECT_EQ(GameController::Score(), score);
  }
}

// The exit confirmation opened by the back key within the hold stays over the home screen:
// the automatic start waits for it, and starts once No has closed it.
TEST_F(Screens, TheAutomaticStartWaitsForAPopupOpenedDuringTheHold) {
  Boot({}, false);
  H().Seconds(1);
  H().Back();
  H().Frames(2);
  ASSERT_TRUE(Shown("popupConfirm"));
  H().Seconds(6);
  EXPECT_FALSE(Gc()->IsPlaying);
  EXPECT_TRUE(Shown("popupConfirm"));
  EXPECT_TRUE(Shown("LHome"));
  H().Back();
  H().Frames(2);
  EXPECT_FALSE(Shown("popupConfirm"));
  H().Seconds(0.5);
  EXPECT_TRUE(Gc()->IsPlaying);
  EXPECT_TRUE(Shown("LGame"));
}

TEST_F(Screens, TwoTapsOnPlayStartOneGame) {
  GameController::SetNumberTutorial(1);
  GoHome();
  H().TakeSounds();
  Press("btPlay");
  H().Frames(3);
  Press("btPlay");
  H().Seconds(1.5);
  EXPECT_TRUE(Gc()->IsPlaying);
  EXPECT_EQ(Count(H().TakeSounds(), "StartLevel"), 1);
  int pieces = 0;
  for (auto* n : PoolingBlock::Pool->Spawned())
    if (n->ActiveInHierarchy() && n->GetComponent<Block>()) ++pieces;
  EXPECT_EQ(pieces, 3);
  // Play again once home shows again.
  GoHome();
  Press("btPlay");
  H().Seconds(1);
  EXPECT_TRUE(Shown("LGame"));
}

// One table for the back key: each row reaches a screen state, presses back, and names what
// must then be shown and hidden.
struct BackCase {
  const char* name;
  std::function<void(Screens&)> reach;
  std::vector<std::string> shownAfter, hiddenAfter;
};

void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

class BackKey : public Screens, public ::testing::WithParamInterface<BackCase> {
 public:
  void Reach() { GetParam().reach(*this); }
};

TEST_P(BackKey, DoesWhatTheScreenStateAsks) {
  Reach();
  H().Frames(2);
  H().Back();
  H().Frames(3);
  for (auto& n : GetParam().shownAfter) EXPECT_TRUE(Shown(n)) << n << " should be shown";
  for (auto& n : GetParam().hiddenAfter) EXPECT_FALSE(Shown(n)) << n << " should be hidden";
}

INSTANTIATE_TEST_SUITE_P(
    States, BackKey,
    ::testing::Values(
        BackCase{"Home", [](Screens& t) { t.GoHome(); }, {"popupConfirm", "LHome"}, {}},
        BackCase{"HomeFirstSeconds", [](Screens& t) {
                   // A player whose tutorial is done: the key works from the first frame.
                   t.Boot({}, false);
                   GameController::SetNumberTutorial(1);
                   GameController::isTutorial = false;
                   t.H().Frames(5);
                 }, {"popupConfirm"}, {}},
        BackCase{"HomeWithSettings",
                 [](Screens& t) {
                   t.GoHome();
                   t.Press("btSetting");
                 },
                 {"LHome"}, {"popupSetting", "PopupController"}},
        BackCase{"ExitConfirmation",
                 [](Screens& t) {
                   t.GoHome();
                   t.H().Back();
                   t.H().Frames(2);
                 },
                 {"LHome"}, {"popupConfirm", "PopupController"}},
        BackCase{"Playing", [](Screens&) {}, {"popupPause"}, {}},
        BackCase{"Paused", [](Screens& t) { t.Press("btPause"); }, {"LGame"}, {"popupPause", "PopupController"}},
        BackCase{"RestartOverPause",
                 [](Screens& t) {
                   t.Press("btPause");
                   t.Press("btReplay");
                 },
                 {"popupPause"}, {"popupConfirm"}},
        BackCase{"GameEnding",
                 [](Screens& t) {
                   t.SetUpLastMove();
                   t.PlayLastMove(5);
                   t.H().Seconds(1);
                 },
                 {"LGame"}, {"PopupController", "popupPause"}},
        BackCase{"GameOver",
                 [](Screens& t) {
                   engine::Settings::SetInt("best_score", 50);
                   t.SetUpLastMove();
                   t.PlayLastMove(1);
                   t.H().Seconds(4);
                 },
                 {"popupGameOver"}, {"popupConfirm"}},
        BackCase{"Tutorial",
                 [](Screens&) { GameController::isTutorial = true; },
                 {"LGame"}, {"PopupController"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Screens, ThePopupLayerTakesThePressesMeantForTheBoard) {
  StartDealt();
  const int before = GameController::Score();
  Press("btPause");
  // A finger down on a waiting piece over the popup's dim, the popup closed by the back key
  // while it is held, then carried onto the board and lifted: nothing is picked or dropped.
  Block* piece = Gc()->BlockInSlot(1);
  ASSERT_NE(piece, nullptr);
  H().PointerDown(SlotPoint(1));
  H().Frames(3);
  H().Back();
  H().Frames(2);
  ASSERT_FALSE(Shown("popupPause"));
  H().PointerMove(FingerFor(piece, Index(3, 3)));
  H().Frames(30);
  H().PointerUp(FingerFor(piece, Index(3, 3)));
  H().Frames(30);
  EXPECT_EQ(GameController::Score(), before);
  EXPECT_TRUE(OccupiedCells().empty());
  EXPECT_EQ(Gc()->BlockInSlot(1), piece);
  // The next press is the board's again.
  DragTo(1, Index(3, 3));
  EXPECT_GT(GameController::Score(), before);
}

TEST_F(Screens, NoticesReplaceEachOtherAndSplitAtLineBreaks) {
  auto* notify = NotifyController::Instance;
  ASSERT_NE(notify, nullptr);
  notify->ShowNotify("First");
  H().Seconds(0.5);
  notify->ShowNotify("Second\nline");
  H().Frames(1);
  EXPECT_LT(notify->canvasGroup->opacity, 0.2f) << "the second notice fades in from nothing";
  H().Seconds(0.3);
  EXPECT_FLOAT_EQ(notify->canvasGroup->opacity, 1.0f);
  EXPECT_EQ(notify->TxtContent->text, "Second\nline");
  H().Seconds(1.5);  // 1.8 s into its cycle: fading, still shown
  EXPECT_TRUE(notify->IsShowing());
  H().Seconds(0.6);
  EXPECT_FALSE(notify->IsShowing());
  // Two lines stand taller than one.
  auto* label = notify->TxtContent;
  label->text = "one";
  float one = label->Measure().y;
  label->text = "one\ntwo";
  EXPECT_GT(label->Measure().y, one * 1.8f);
}

// The menu music plays whenever the home screen shows: at launch (made over the frames after
// the first two, a part a frame) and after the in-game Home.
TEST_F(Screens, TheHomeScreenPlaysTheMenuMusic) {
  Boot({}, false);
  H().Frames(2);
  EXPECT_EQ(AudioManager::Instance->PlayingMusic(), "");
  H().Seconds(0.2);
  EXPECT_EQ(AudioManager::Instance->PlayingMusic(), "MenuMusic");
  H().Seconds(5.5);
  ASSERT_TRUE(Gc()->IsPlaying);
  EXPECT_EQ(AudioManager::Instance->PlayingMusic(), "InGameMusic");
  Press("btHomeInGame");
  H().Frames(2);
  ASSERT_TRUE(Shown("LHome"));
  EXPECT_EQ(AudioManager::Instance->PlayingMusic(), "MenuMusic");
}

TEST_F(Screens, MusicFollowsTheScreenAndTheSwitch) {
  auto* audio = AudioManager::Instance;
  EXPECT_EQ(audio->PlayingMusic(), "InGameMusic");
  GoHome();
  EXPECT_EQ(audio->PlayingMusic(), "MenuMusic");
  Press("btSetting");
  Press("btMusic");
  EXPECT_EQ(Settings::GetInt("IsMusicOn", 1), 0);
  EXPECT_EQ(audio->PlayingMusic(), "");
  Press("btClose");
  Press("btPlay");
  H().Seconds(0.5);
  EXPECT_EQ(audio->PlayingMusic(), "") << "music plays while it is switched off";
  GoHome();
  Press("btSetting");
  Press("btMusic");
  EXPECT_EQ(Settings::GetInt("IsMusicOn", 0), 1);
  EXPECT_EQ(audio->PlayingMusic(), "MenuMusic");
}

TEST_F(Screens, RestartsDuringTheSlideInLeaveTheHeaderAtRest) {
  engine::Node* header = H().Find("Header");
  engine::Node* footer = H().Find("SpawnSlots");
  ASSERT_TRUE(header && footer);
  const engine::Vec3 rest = header->localPosition, footerRest = footer->localPosition;
  for (int i = 0; i < 2; ++i) {
    Press("btPause");
    Press("btReplay");
    Press("btYes");
    H().Frames(6);  // mid-slide
  }
  H().Seconds(1);
  EXPECT_NEAR(header->localPosition.y, rest.y, 1e-4f);
  EXPECT_NEAR(footer->localPosition.y, footerRest.y, 1e-4f);
}

// Every screen shape from 9:21 to 3:4 shows the score, the best, the rotate, pause and home
// buttons and all 64 cells inside the visible area.
struct Shape {
  const char* name;
  int w, h;
};
void PrintTo(const Shape& c, std::ostream* os) { *os << c.name; }

class ScreenShapes : public ScreensFixture, public ::testing::WithParamInterface<Shape> {};

TEST_P(ScreenShapes, KeepTheHeaderAndBoardOnScreen) {
  engine::Harness::Options o;
  o.width = GetParam().w;
  o.height = GetParam().h;
  Boot(o);
  H().Seconds(1);
  auto* cam = CameraController::Instance();
  ASSERT_NE(cam, nullptr);
  const float hw = cam->horzExtent, hh = cam->vertExtent;
  auto inside = [&](const char* what, engine::Vec3 p, float rx, float ry) {
    EXPECT_LE(std::fabs(p.x) + rx, hw + 1e-3f) << what << " sticks out sideways";
    EXPECT_LE(std::fabs(p.y) + ry, hh + 1e-3f) << what << " sticks out at the top or bottom";
  };
  for (const char* name : {"ScoreText", "BestScoreText", "btPause", "btHomeInGame"}) {
    engine::Node* n = FindShown(name);
    ASSERT_NE(n, nullptr) << name << " is not shown";
    inside(name, n->Position(), 0.3f, 0.3f);
  }
  engine::Node* rotate = FindShown("BtnRotateOn") ? FindShown("BtnRotateOn") : FindShown("BtnRotateOff");
  ASSERT_NE(rotate, nullptr);
  inside("the rotate button", rotate->Position(), 0.45f, 0.45f);
  for (int i = 0; i < 64; ++i) inside("a board cell", Cell(i)->GetNode()->Position(), 0.41f, 0.41f);
  for (int s = 0; s < 3; ++s) inside("a slot", Gc()->_listSpawnPos[size_t(s)]->Position(), 1.0f, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{"Tall9x21", 1080, 2520}, Shape{"Phone1080x2400", 1080, 2400},
                                           Shape{"Phone9x16", 1080, 1920}, Shape{"TwoByThree", 800, 1200},
                                           Shape{"Tablet3x4", 768, 1024}, Shape{"Desktop3x4", 600, 800}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

TEST_F(Screens, RestartAsksFirstAndNoLeavesTheGameAsItWas) {
  StartDealt();
  DragTo(1, Index(3, 3));  // any piece fits here on an empty board
  H().Seconds(0.5);
  const int score = GameController::Score();
  ASSERT_GT(score, 0);
  Press("btPause");
  Press("btReplay");
  EXPECT_EQ(Text("txTitle"), "RESTART");
  Press("btNo");
  EXPECT_TRUE(Shown("popupPause"));
  EXPECT_EQ(GameController::Score(), score);
  Press("btReplay");
  Press("btYes");
  H().Seconds(1);
  EXPECT_FALSE(Shown("PopupController"));
  EXPECT_EQ(GameController::Score(), 0);
  EXPECT_TRUE(OccupiedCells().empty());
  EXPECT_EQ(Settings::GetString("keyMap", "x"), "");
}

TEST_F(Screens, RotatorBadgesHideWithNoRotatorsLeft) {
  Press("btPause");
  EXPECT_TRUE(Shown("BadgeRotate"));
  EXPECT_EQ(Text("Count"), "4");
  Press("btContinue");
  GameController::SetNumRotate(0);
  Press("btPause");
  EXPECT_TRUE(Shown("btRotate"));
  EXPECT_FALSE(Shown("BadgeRotate"));
  Press("btMenu");
  EXPECT_TRUE(Shown("btRotate"));
  EXPECT_FALSE(Shown("BadgeRotate"));
}

TEST_F(Screens, TheSoundSwitchStoresEachTap) {
  GoHome();
  Press("btSetting");
  Press("btSound");
  EXPECT_EQ(Settings::GetInt("IsSoundOn", -1), 0);
  H().TakeSounds();
  Press("btContinue");
  EXPECT_EQ(Count(H().TakeSounds(), "click"), 0) << "a click with the sound off";
  Press("btSetting");
  Press("btSound");
  EXPECT_EQ(Settings::GetInt("IsSoundOn", -1), 1);
}

TEST_F(Screens, ExitFromHomeQuitsAndNoKeepsPlaying) {
  GoHome();
  H().Back();
  H().Frames(2);
  EXPECT_EQ(Text("txTitle"), "EXIT GAME");
  Press("btNo");
  EXPECT_FALSE(Shown("PopupController"));
  EXPECT_FALSE(H().QuitRequested());
  H().Back();
  H().Frames(2);
  Press("btYes");
  EXPECT_TRUE(H().QuitRequested());
}

}  // namespace

namespace {

// The camera's shake: a preset runs for its length within its radius, then the camera is back
// exactly at rest; None leaves a running shake as it is, and a new shake replaces one.
TEST_F(Screens, TheCameraShakesForItsPresetAndComesBackToRest) {
  CameraController* cam = CameraController::Instance();
  ASSERT_NE(cam, nullptr);
  const engine::Vec3 rest = cam->originalPos;
  cam->AddShake(CameraShakeType::Heavy);
  EXPECT_FLOAT_EQ(cam->shakeDuration, 0.3f);
  EXPECT_FLOAT_EQ(cam->shakeAmount, 0.3f);
  cam->AddShake(CameraShakeType::None);
  EXPECT_FLOAT_EQ(cam->shakeDuration, 0.3f);
  float farthest = 0;
  int shaken = 0;
  for (int i = 0; i < 17; ++i) {  // 0.28 s
    H().Frames(1);
    const float d = (cam->GetNode()->Position() - rest).Length();
    farthest = std::max(farthest, d);
    shaken += d > 1e-4f;
    EXPECT_LE(d, 0.3f + 1e-4f);
  }
  EXPECT_GT(shaken, 10) << "the camera moves while the shake runs";
  EXPECT_GT(farthest, 0.05f);
  H().Frames(3);
  EXPECT_EQ(cam->shakeDuration, 0.0f);
  EXPECT_EQ(cam->GetNode()->Position(), rest);
  cam->AddShake(CameraShakeType::Light);
  cam->AddShake(CameraShakeType::Medium);
  EXPECT_FLOAT_EQ(cam->shakeDuration, 0.2f);
  EXPECT_FLOAT_EQ(cam->shakeAmount, 0.1f);
  cam->AddShake(static_cast<CameraShakeType>(7));
  EXPECT_EQ(cam->shakeDuration, 0.0f);
  EXPECT_EQ(cam->shakeAmount, 0.0f);
}

// The visible area kept inside the margins: each side in turn, z untouched; the default
// margins clamp nothing.
TEST_F(Screens, ClampPositionKeepsTheVisibleAreaInsideTheMargins) {
  CameraController* cam = CameraController::Instance();
  ASSERT_NE(cam, nullptr);
  const float hx = cam->horzExtent, hy = cam->vertExtent;
  EXPECT_EQ(cam->ClampPosition({500, -500, -10}), engine::Vec3(500, -500, -10));
  cam->marginLeft = -5;
  cam->marginRight = 5;
  cam->marginTop = 10;
  cam->marginBottom = -10;
  struct Case {
    engine::Vec3 in, out;
  };
  const Case cases[] = {
      {{0, 0, -10}, {0, 0, -10}},         {{-4, 0, -10}, {-5 + hx, 0, -10}},
      {{4, 0, -10}, {5 - hx, 0, -10}},    {{0, 9, -3}, {0, 10 - hy, -3}},
      {{0, -9, -10}, {0, -10 + hy, -10}}, {{-4, 9, -10}, {-5 + hx, 10 - hy, -10}},
  };
  for (const Case& c : cases) {
    const engine::Vec3 got = cam->ClampPosition(c.in);
    EXPECT_NEAR(got.x, c.out.x, 1e-4f) << c.in.x << "," << c.in.y;
    EXPECT_NEAR(got.y, c.out.y, 1e-4f) << c.in.x << "," << c.in.y;
    EXPECT_EQ(got.z, c.out.z);
  }
  // Margins narrower than the view: the right edge wins for x, the bottom edge for y.
  cam->marginLeft = -1;
  cam->marginRight = 1;
  cam->marginTop = 1;
  cam->marginBottom = -1;
  const engine::Vec3 squeezed = cam->ClampPosition({0, 0, -10});
  EXPECT_NEAR(squeezed.x, 1 - hx, 1e-4f);
  EXPECT_NEAR(squeezed.y, -1 + hy, 1e-4f);
}

// On screen: inside the edge markers, edges included; an offset moves the side edges inwards.
TEST_F(Screens, ObjectInScreenTestsAgainstTheEdgeMarkers) {
  CameraController* cam = CameraController::Instance();
  ASSERT_NE(cam, nullptr);
  const engine::Vec3 c = cam->GetNode()->Position();
  const float hx = cam->horzExtent, hy = cam->vertExtent;
  struct Case {
    float dx, dy, offset;
    bool in;
  };
  const Case cases[] = {
      {0, 0, 0, true},
      {hx, 0, 0, true},
      {-hx, hy, 0, true},
      {hx + 0.01f, 0, 0, false},
      {0, -hy - 0.01f, 0, false},
      {hx - 0.5f, 0, 0.5f, true},
      {hx - 0.4f, 0, 0.5f, false},
      {0, hy, 0.5f, true},
  };
  for (const Case& k : cases) {
    const engine::Vec3 p = c + engine::Vec3(k.dx, k.dy, 0);
    EXPECT_EQ(k.offset == 0 ? cam->ObjectInScreen(p) : cam->ObjectInScreen(p, k.offset), k.in)
        << k.dx << "," << k.dy << " offset " << k.offset;
  }
}

}  // namespace

// A window narrowed after the start (a desktop window, a phone turned upright) keeps the
// whole board and the slots in view, and the backdrop and the popup's dim still cover the
// screen; widened again, the view is the one the scene was built for.
TEST_F(Screens, ANarrowedWindowKeepsTheColumnInViewAndCovered) {
  engine::Harness::Options wide;
  wide.width = 1600, wide.height = 1400;
  Boot(wide);
  const float builtHalf = engine::Camera::Main()->orthographicSize;
  const auto covers = [](engine::Node* n) {
    auto* sr = n ? n->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sr) return false;
    const engine::Vec3 s = n->LossyScale(), c = n->Position();
    const engine::Camera* cam = engine::Camera::Main();
    return std::fabs(c.x) + cam->HalfWidth() <= sr->size.x * s.x / 2 + 1e-3f &&
           std::fabs(c.y) + cam->orthographicSize <= sr->size.y * s.y / 2 + 1e-3f;
  };
  for (const std::pair<int, int>& size : {std::pair{600, 1400}, std::pair{400, 1400}}) {
    const int w = size.first, h = size.second;
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ASSERT_TRUE(H().Resize(w, h));
    H().Frames(2);
    const auto inView = [&](engine::Vec3 p) {
      const engine::Vec2 s = H().WorldToScreen(p);
      return s.x >= 0 && s.x <= float(w) && s.y >= 0 && s.y <= float(h);
    };
    for (int i : {Index(0, 0), Index(7, 0), Index(0, 7), Index(7, 7)})
      for (float dx : {-kPitch / 2, kPitch / 2})
        EXPECT_TRUE(inView(Cell(i)->GetNode()->Position() + engine::Vec3(dx, 0, 0))) << "cell " << i;
    for (engine::Node* slot : Gc()->_listSpawnPos) EXPECT_TRUE(inView(slot->Position()));
    EXPECT_TRUE(covers(H().Find("Background"))) << "the backdrop leaves an edge bare";
  }
  Press("btPause");
  H().Seconds(0.5);
  EXPECT_TRUE(covers(FindShown("Dim"))) << "the pause popup's dim leaves an edge bare";
  ASSERT_TRUE(H().Resize(1600, 1000));
  H().Frames(2);
  EXPECT_FLOAT_EQ(engine::Camera::Main()->orthographicSize, builtHalf);
  EXPECT_FLOAT_EQ(H().Find("Background")->localScale.x, 1.0f);
}
