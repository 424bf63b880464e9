// The desktop backend's event translation, on SDL's offscreen driver: mouse and touch reach
// the primary pointer once, Escape is the back key, focus loss pauses the app and saves.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/settings/Settings.h"

namespace fs = std::filesystem;
using engine::Input;

namespace {

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir_ = fs::temp_directory_path() / ("bp-sdl-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    engine::SdlPlatform::Options o;
    o.width = 300;
    o.height = 500;
    o.dataDir = dir_.string();
    std::string error;
    ASSERT_TRUE(platform_.Open(o, &error)) << error;
    engine::EngineConfig config;
    config.seed = 1;
    config.contentDir = BP_CONTENT_DIR;
    config.assetsDir = BP_ASSETS_DIR;
    config.screenWidth = platform_.DrawableWidth();
    config.screenHeight = platform_.DrawableHeight();
    config.render = false;
    ASSERT_TRUE(engine::Engine::Init(platform_, config));
  }
  void TearDown() override {
    engine::Engine::Shutdown();
    fs::remove_all(dir_);
  }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
  }

  fs::path dir_;
  engine::SdlPlatform platform_;
};

}  // namespace

TEST_F(SdlPlatformTest, MouseAndTouchReachThePointerOnceInPixelsFromTheBottomLeft) {
  const float w = float(platform_.DrawableWidth()), h = float(platform_.DrawableHeight());

  Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
  ASSERT_TRUE(platform_.RunOnce());
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_FLOAT_EQ(Input::PointerScreen().x, 100 * w / 300);
  EXPECT_FLOAT_EQ(Input::PointerScreen().y, h - 50 * h / 500);
  Push(Mouse(SDL_MOUSEBUTTONUP, 100, 50));
  platform_.RunOnce();
  EXPECT_TRUE(Input::PointerReleased());
  EXPECT_FALSE(Input::PointerHeld());

  // SDL's mouse copy of a touch must not press a second time.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  platform_.RunOnce();
  EXPECT_FALSE(Input::PointerPressed());
  EXPECT_FALSE(Input::PointerHeld());

  // Fingers come normalised to the window; the pointer wants pixels.
  Push(Finger(SDL_FINGERDOWN, 0.5f, 0.25f));
  platform_.RunOnce();
  EXPECT_TRUE(Input::PointerPressed());
  EXPECT_NEAR(Input::PointerScreen().x, w * 0.5f, 0.5f);
  EXPECT_NEAR(Input::PointerScreen().y, h * 0.75f, 0.5f);
  Push(Finger(SDL_FINGERUP, 0.5f, 0.25f));
  platform_.RunOnce();
  EXPECT_TRUE(Input::PointerReleased());

  // A press and release are timed by SDL's own event times, not by the frames that see them:
  // 120 ms apart though both are taken in two frames run straight after each other.
  Push(Finger(SDL_FINGERDOWN, 0.5f, 0.25f));
  SDL_Delay(120);
  Push(Finger(SDL_FINGERUP, 0.5f, 0.25f));
  platform_.RunOnce();
  ASSERT_TRUE(Input::PointerPressed());
  platform_.RunOnce();
  ASSERT_TRUE(Input::PointerReleased());
  EXPECT_NEAR(Input::PointerReleaseTime() - Input::PointerPressTime(), 0.12, 0.03);
}

TEST_F(SdlPlatformTest, EscapeIsTheBackKeyAndQuitEndsTheLoop) {
  SDL_Event key{};
  key.type = SDL_KEYUP;
  key.key.keysym.sym = SDLK_ESCAPE;
  Push(key);
  ASSERT_TRUE(platform_.RunOnce());
  EXPECT_TRUE(Input::BackReleased());
  platform_.RunOnce();
  EXPECT_FALSE(Input::BackReleased());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_FALSE(platform_.RunOnce());
}

// The game's keys reach the input by their meaning; a held key's repeat is a fresh press.
TEST_F(SdlPlatformTest, GameKeysArePressedHeldAndRepeated) {
  auto key = [](Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
  };
  const struct {
    SDL_Keycode sym;
    Input::Key key;
  } cases[] = {{SDLK_1, Input::Key::Digit1},    {SDLK_KP_3, Input::Key::Digit3},
               {SDLK_TAB, Input::Key::Tab},     {SDLK_LEFT, Input::Key::Left},
               {SDLK_DOWN, Input::Key::Down},   {SDLK_RETURN, Input::Key::Enter},
               {SDLK_SPACE, Input::Key::Space}, {SDLK_r, Input::Key::R}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.key));
    Push(key(SDL_KEYDOWN, c.sym));
    platform_.RunOnce();
    EXPECT_TRUE(Input::KeyPressed(c.key));
    EXPECT_TRUE(Input::KeyHeld(c.key));
    Push(key(SDL_KEYDOWN, c.sym, 1));
    platform_.RunOnce();
    EXPECT_FALSE(Input::KeyPressed(c.key));  // the repeat's release half comes first
    platform_.RunOnce();
    EXPECT_TRUE(Input::KeyPressed(c.key)) << "a repeat is a fresh press";
    Push(key(SDL_KEYUP, c.sym));
    platform_.RunOnce();
    EXPECT_TRUE(Input::KeyReleased(c.key));
    EXPECT_FALSE(Input::KeyHeld(c.key));
    EXPECT_FALSE(Input::BackReleased());
  }
}

TEST_F(SdlPlatformTest, FocusLossPausesSavesAndStopsFramesUntilFocusReturns) {
  platform_.RunOnce();
  engine::Settings::SetInt("desktop_probe", 11);  // not saved yet: pausing must save it

  Push(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  ASSERT_TRUE(platform_.RunOnce());
  EXPECT_TRUE(platform_.Paused());
  const auto frozenAt = engine::Time::frameCount;
  platform_.RunOnce();
  EXPECT_EQ(engine::Time::frameCount, frozenAt);

  std::ifstream in(dir_ / "settings.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("desktop_probe"), std::string::npos) << "pausing did not save the settings";

  // Minimised and unfocused: focus alone does not resume until the window is restored.
  Push(Window(SDL_WINDOWEVENT_MINIMIZED));
  Push(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  platform_.RunOnce();
  EXPECT_TRUE(platform_.Paused());
  Push(Window(SDL_WINDOWEVENT_RESTORED));
  platform_.RunOnce();
  EXPECT_FALSE(platform_.Paused());
  EXPECT_GT(engine::Time::frameCount, frozenAt);
}
