// Input through the real engine loop: per-frame pointer states (taps shorter than a frame
// included), the primary pointer, the back key, and press/click routing to buttons.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Boots a harness on a scene made of a camera plus whatever build adds. The checks are EXPECT
// because an ASSERT cannot be used in a function that returns a value. Anything build captures by
// reference must outlive the harness, which is why the button tests declare their Ui before it.
std::unique_ptr<Harness> Boot(const std::string& name, std::function<void(Scene&)> build = {}) {
  // Registration comes before the harness is constructed, because the options refer to the scene
  // by name only. The lambda keeps its own copy of build, as the parameter is gone once Boot
  // returns.
  Scene::Register(name, [build](Scene& s) {
    s.CreateNode("Camera")->AddComponent<Camera>();
    if (build) build(s);
  });
  Harness::Options o;
  o.scene = name;
  auto h = std::make_unique<Harness>(o);
  EXPECT_TRUE(h->Ok());
  return h;
}

// The pointer's state as the game sees it in the frame just run: Pressed, Held, Released.
std::string State() {
  // Fixed columns make a frame readable at a glance: a press frame is "PH-" because the pointer
  // counts as held at once, and a release frame is "--R" because it no longer does.
  std::string s;
  s += Input::PointerPressed() ? 'P' : '-';
  s += Input::PointerHeld() ? 'H' : '-';
  s += Input::PointerReleased() ? 'R' : '-';
  return s;
}

using Touch = Input::Source;

}  // namespace

// --- pointer states ------------------------------------------------------------------

TEST(InputPointer, EventsLatchIntoOneTransitionPerFrameAndNoneIsLost) {
  // The default id lets down and up be stored directly as functions without arguments. The
  // coordinates never change, since only the transitions are compared here.
  auto down = [](long id = 0) { Input::FeedPointerDown(Touch::Touch, id, 100, 200); };
  auto up = [](long id = 0) { Input::FeedPointerUp(Touch::Touch, id, 100, 200); };
  // feeds[i] runs just before frame i and states[i] is what that frame must show. With two taps
  // fed before frame 0, the four transitions spread over frames 0 to 3 as press, release, press,
  // release, and frame 4 is idle.
  struct Case {
    const char* name;
    std::vector<std::function<void()>> feeds;  // what arrives before each frame
    std::vector<std::string> states;           // what the game sees in each frame
  } cases[] = {
      {"tap over frames", {down, {}, up, {}}, {"PH-", "-H-", "--R", "---"}},
      {"tap inside one frame", {[&] { down(); up(); }, {}, {}}, {"PH-", "--R", "---"}},
      {"two taps inside one frame", {[&] { down(); up(); down(); up(); }, {}, {}, {}, {}},
       {"PH-", "--R", "PH-", "--R", "---"}},
      {"lift and press again inside one frame", {down, [&] { up(); down(); }, {}, up, {}},
       {"PH-", "--R", "PH-", "--R", "---"}},
      {"second finger ignored", {down, [&] { down(7); up(7); }, {}, up}, {"PH-", "-H-", "-H-", "--R"}},
      {"second finger outlives the first", {[&] { down(); down(7); }, {}, up, {}, [&] { up(7); }},
       {"PH-", "-H-", "--R", "---", "---"}},
      {"mouse left", {[] { Input::FeedPointerDown(Touch::Mouse, Input::kMouseLeft, 5, 5); }, {},
                      [] { Input::FeedPointerUp(Touch::Mouse, Input::kMouseLeft, 5, 5); }},
       {"PH-", "-H-", "--R"}},
      {"other mouse buttons ignored", {[] { Input::FeedPointerDown(Touch::Mouse, 2, 5, 5); },
                                       [] { Input::FeedPointerUp(Touch::Mouse, 2, 5, 5); }},
       {"---", "---"}},
      {"mouse under a finger ignored",
       {down, [] { Input::FeedPointerDown(Touch::Mouse, Input::kMouseLeft, 5, 5); },
        [] { Input::FeedPointerUp(Touch::Mouse, Input::kMouseLeft, 5, 5); }, up},
       {"PH-", "-H-", "-H-", "--R"}},
  };
  // A harness is booted for every row, so each sequence is fed to a newly loaded scene.
  for (const Case& c : cases) {
    auto h = Boot("InputStates");
    std::vector<std::string> seen;
    for (size_t i = 0; i < c.states.size(); ++i) {
      // An empty entry means nothing arrives before that frame. It has to be tested first, because
      // calling an empty std::function throws.
      if (i < c.feeds.size() && c.feeds[i]) c.feeds[i]();
      h->Frames(1);
      seen.push_back(State());
    }
    EXPECT_EQ(seen, c.states) << c.name;
  }
}

// Fed coordinates count y down from the top, while PointerScreen counts up from the bottom of a
// screen 1920 high, so a fed y of 300 reads as 1620.
TEST(InputPointer, PositionIsBottomLeftAndFollowsOnlyThePrimaryFinger) {
  auto h = Boot("InputPosition");
  Input::FeedPointerDown(Touch::Touch, 3, 100, 300);
  h->Frames(1);
  EXPECT_EQ(Input::PointerScreen(), Vec2(100, 1920 - 300));
  Input::FeedPointerDown(Touch::Touch, 4, 900, 900);
  Input::FeedPointerMove(Touch::Touch, 4, 800, 800);
  h->Frames(1);
  // Both fingers are counted, yet the position stays with finger 3, which went down first. Finger
  // 4 moving to (800, 800) must not show.
  EXPECT_EQ(Input::TouchCount(), 2);
  EXPECT_EQ(Input::PointerScreen(), Vec2(100, 1620));
  Input::FeedPointerMove(Touch::Touch, 3, 150, 320);
  h->Frames(1);
  EXPECT_EQ(Input::PointerScreen(), Vec2(150, 1600));
  // The lift carries its own coordinates, and they become the final position: 1920 - 330 = 1590.
  // The pointer must not jump to finger 4, which is still down and keeps the count at 1.
  Input::FeedPointerUp(Touch::Touch, 3, 160, 330);
  h->Frames(1);
  EXPECT_EQ(Input::PointerScreen(), Vec2(160, 1590));  // where the finger left
  EXPECT_EQ(Input::TouchCount(), 1);
  // The camera maps the screen centre to the world origin.
  Input::FeedPointerMove(Touch::Mouse, Input::kMouseLeft, 540, 960);
  // Finger 4 still touches the screen here, but it never became the primary pointer, so the mouse
  // move is the one that sets the position.
  h->Frames(1);
  EXPECT_NEAR(Input::PointerWorld().x, 0, 1e-3f);
  EXPECT_NEAR(Input::PointerWorld().y, 0, 1e-3f);
}

// Both presses arrive before the first frame, so they have to be queued: one is reported in frame
// 0, the next in frame 1, and then nothing.
TEST(InputBack, EachBackPressIsReleasedInExactlyOneFrame) {
  auto h = Boot("InputBack");
  h->Back();
  h->Back();
  std::vector<bool> seen;
  for (int i = 0; i < 4; ++i) {
    h->Frames(1);
    seen.push_back(Input::BackReleased());
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, true, false, false}));
}

// --- buttons -----------------------------------------------------------------------------

namespace {

// Records what the buttons report, in order. The callbacks hold a pointer to this object, so it
// must stay at the same address and live as long as the scene that owns the buttons.
struct Ui {
  std::vector<std::string> log;
  std::map<std::string, Button*> buttons;

  // The position is local to the parent, or to the scene when parent is null. Names must be unique
  // within one Ui, because a repeated name would replace the earlier entry in the map.
  Button* Add(Scene& s, Node* parent, const std::string& name, Vec2 at, Vec2 size, int order = 0) {
    Node* n = parent ? parent->CreateChild(name) : s.CreateNode(name);
    n->localPosition = at;
    auto* b = n->AddComponent<Button>();
    b->size = size;
    b->sortingOrder = order;
    b->onPress = [this, name] { log.push_back(name + ".press"); };
    b->onRelease = [this, name] { log.push_back(name + ".release"); };
    b->AddListener([this, name] { log.push_back(name + ".click"); });
    buttons[name] = b;
    return b;
  }
  // Hands over the log and leaves it empty, so each check sees only the events since the previous
  // one.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

// Three piles of overlapping buttons, each testing one rule. Back reaches 1 unit from the origin
// and Front only 0.5, so (0.8, 0.8) hits Back alone while (0, 0) lies under both.
void BuildUi(Scene& s, Ui& ui) {
  ui.Add(s, nullptr, "Back", {0, 0}, {2, 2});
  ui.Add(s, nullptr, "Front", {0, 0}, {1, 1}, 5);  // higher order, created first below
  Button* early = ui.Add(s, nullptr, "Early", {0, 3}, {1, 1});
  ui.Add(s, nullptr, "Late", {0, 3}, {1, 1});
  ui.Add(s, early->GetNode(), "Child", {0, 0}, {1, 1});  // nested under Early: drawn after it
  ui.Add(s, nullptr, "Under", {0, -3}, {1, 1});
  ui.Add(s, nullptr, "Hidden", {0, -3}, {1, 1})->GetNode()->SetActive(false);
  // Hidden and Off come after Under on the same spot, so either would win by scene order if
  // inactive or non-interactable buttons were not passed over.
  ui.Add(s, nullptr, "Off", {0, -3}, {1, 1})->interactable = false;
  // Scaling stretches the 1 by 1 area to 3 by 3, reaching 1.5 units each way. That puts x = 1.2
  // inside Off but outside Under, which ends at 0.5.
  ui.buttons["Off"]->GetNode()->localScale = {3, 3, 1};
}

}  // namespace

TEST(InputButtons, TheTopmostButtonUnderThePressGetsItAndClicksOnReleaseOverIt) {
  Ui ui;
  auto h = Boot("InputButtons", [&](Scene& s) { BuildUi(s, ui); });
  struct Case {
    Vec2 at;
    std::vector<std::string> log;
  } cases[] = {
      {{0, 0}, {"Front.press", "Front.release", "Front.click"}},  // sorting order wins
      {{0.8f, 0.8f}, {"Back.press", "Back.release", "Back.click"}},
      {{0, 3}, {"Late.press", "Late.release", "Late.click"}},     // later in scene order
      {{0, -3}, {"Under.press", "Under.release", "Under.click"}}, // hidden / inert ones skipped
      {{1.2f, -3}, {}},                                           // only on the inert "Off"
  };
  for (const Case& c : cases) {
    h->Tap(c.at);
    EXPECT_EQ(ui.Take(), c.log) << c.at.x << "," << c.at.y;
  }
  // Removing "Late" leaves the child drawn after its parent on top.
  ui.buttons["Late"]->GetNode()->SetActive(false);
  // Child sits at local (0, 0) under Early, so it shares the world position (0, 3) with its
  // parent.
  h->Tap({0, 3});
  EXPECT_EQ(ui.Take(), (std::vector<std::string>{"Child.press", "Child.release", "Child.click"}));
}

// The button that took the press hears the release wherever it happens; the click additionally
// needs the release to be over that same button.
TEST(InputButtons, AReleaseAwayFromThePressedButtonDoesNotClick) {
  Ui ui;
  auto h = Boot("InputButtonsAway", [&](Scene& s) { BuildUi(s, ui); });
  h->Drag({0.8f, 0.8f}, {5, 5}, 3);  // off every button
  EXPECT_EQ(ui.Take(), (std::vector<std::string>{"Back.press", "Back.release"}));
  // Under lies below the release point but logs nothing, since the press belonged to Back.
  h->Drag({0.8f, 0.8f}, {0, -3}, 3);  // onto another button
  EXPECT_EQ(ui.Take(), (std::vector<std::string>{"Back.press", "Back.release"}));
  // The release point is beyond Front's 0.5 and within Back's 1, so Back is again the topmost
  // button there.
  h->Drag({0.8f, 0.8f}, {-0.8f, -0.8f}, 3);  // away and back inside the same button
  EXPECT_EQ(ui.Take(), (std::vector<std::string>{"Back.press", "Back.release", "Back.click"}));

  // A button hidden while held neither clicks nor hears the release.
  h->PointerDown({0, -3});
  // This frame delivers the press while Under is still active. Hiding it before the frame ran
  // would leave no press to log.
  h->Frames(1);
  ui.buttons["Under"]->GetNode()->SetActive(false);
  h->PointerUp({0, -3});
  h->Frames(1);
  EXPECT_EQ(ui.Take(), (std::vector<std::string>{"Under.press"}));
}

TEST(InputButtons, ListenersRunInOrderAndClickRunsThemDirectly) {
  Ui ui;
  auto h = Boot("InputButtonsOrder", [&](Scene& s) { BuildUi(s, ui); });
  // Back already has the listener that Add gave it, so "Back.click" comes before the ones added
  // here.
  Button* b = ui.buttons["Back"];
  b->AddListener([&] { ui.log.push_back("second"); });
  b->AddListener([&] { throw std::runtime_error("boom"); });  // logged, the rest still run
  b->AddListener([&] { ui.log.push_back("third"); });
  h->Tap({0.8f, 0.8f});
  EXPECT_EQ(ui.Take(), (std::vector<std::string>{"Back.press", "Back.release", "Back.click", "second", "third"}));
  // Click() goes straight to the listeners, so no press or release is logged, and the throwing
  // listener again does not stop "third".
  b->Click();
  EXPECT_EQ(ui.Take(), (std::vector<std::string>{"Back.click", "second", "third"}));
}
