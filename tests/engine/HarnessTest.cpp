// The headless harness: virtual clock, profiles, input to buttons and offscreen screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <set>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/Harness.h"
#include "engine/settings/Settings.h"

namespace fs = std::filesystem;
using engine::Harness;

namespace {

Harness::Options DemoOptions(bool render = false) {
  Harness::Options o;
  o.scene = "Demo";
  o.seed = 7;
  o.width = 360;
  o.height = 640;
  o.render = render;
  return o;
}

#define SKIP_WITHOUT_SCENE(h)                                        \
  if (!(h).Ok() && engine::Log::Contains("no scene named")) {        \
    GTEST_SKIP() << "the demo scene is not built into this tree";    \
  }

fs::path TempDir(const char* name) {
  fs::path dir = fs::temp_directory_path() / (std::string("bp-harness-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

}  // namespace

TEST(Harness, VirtualClockStepsExactFrames) {
  Harness h(DemoOptions());
  SKIP_WITHOUT_SCENE(h);
  ASSERT_TRUE(h.Ok());
  const auto f0 = h.Frame();
  const double t0 = h.GameTime();
  h.Frames(60);
  EXPECT_EQ(h.Frame() - f0, 60u);
  EXPECT_NEAR(h.GameTime() - t0, 1.0, 1e-4);

  // 0.2 s of game time is 12 frames, not 13 (float steps must not add a frame).
  const auto f1 = h.Frame();
  h.Seconds(0.2);
  EXPECT_EQ(h.Frame() - f1, 12u);

  // At time scale 0 a wait for game time gives up instead of spinning forever.
  engine::Time::timeScale = 0;
  const auto f2 = h.Frame();
  h.Seconds(1.0);
  EXPECT_GT(h.Frame(), f2);
  EXPECT_LT(h.Frame() - f2, 2000u);
  engine::Time::timeScale = 1;
}

TEST(Harness, FreshProfileIsRemovedAndGivenProfileKeepsSettings) {
  std::string fresh;
  {
    Harness h(DemoOptions());
    SKIP_WITHOUT_SCENE(h);
    fresh = h.ProfileDir();
    EXPECT_TRUE(fs::is_directory(fresh));
    EXPECT_FALSE(engine::Settings::HasKey("harness_probe"));
    engine::Settings::SetInt("harness_probe", 1);  // unsaved: quitting must save it
  }
  EXPECT_FALSE(fs::exists(fresh));

  fs::path dir = TempDir("profile");
  {
    Harness::Options o = DemoOptions();
    o.profileDir = dir.string();
    Harness h(o);
    ASSERT_TRUE(h.Ok());
    EXPECT_FALSE(engine::Settings::HasKey("harness_probe")) << "a fresh profile leaked into the next run";
    engine::Settings::SetString("harness_probe", "kept");
  }
  {
    Harness::Options o = DemoOptions();
    o.profileDir = dir.string();
    Harness h(o);
    ASSERT_TRUE(h.Ok());
    EXPECT_EQ(engine::Settings::GetString("harness_probe"), "kept");
  }
  EXPECT_TRUE(fs::exists(dir)) << "a given profile folder must be left in place";
  fs::remove_all(dir);
}

TEST(Harness, ClickPressesOnlyVisibleButtons) {
  Harness h(DemoOptions());
  SKIP_WITHOUT_SCENE(h);
  ASSERT_TRUE(h.Ok());
  h.Frames(2);
  EXPECT_FALSE(h.Click("no such button"));

  auto* button = engine::Scene::Current()->FindComponent<engine::Button>();
  if (!button) GTEST_SKIP() << "the demo has no button";
  engine::Node* node = button->GetNode();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });

  EXPECT_TRUE(h.Click(node->name));
  EXPECT_EQ(clicks, 1) << "a press and release at the button's centre must click it once";

  node->SetActive(false);
  EXPECT_FALSE(h.Click(node->name));
  EXPECT_EQ(clicks, 1);
  node->SetActive(true);

  // A drag that starts on the button and leaves it is not a click.
  engine::Vec2 c = node->Position().xy();
  h.Drag(c, {c.x + 50, c.y + 50}, 4);
  EXPECT_EQ(clicks, 1);
}

TEST(Harness, ScreenshotOfTheDemoIsADrawnFrame) {
  Harness h(DemoOptions(true));
  SKIP_WITHOUT_SCENE(h);
  ASSERT_TRUE(h.Ok());
  ASSERT_TRUE(h.Rendering()) << "no offscreen GL context (SDL offscreen driver + Mesa)";
  h.Frames(30);

  fs::path dir = TempDir("shot");
  fs::path png = dir / "demo.png";
  ASSERT_TRUE(h.Screenshot(png.string()));

  int w = 0, hgt = 0, n = 0;
  unsigned char* pixels = stbi_load(png.string().c_str(), &w, &hgt, &n, 4);
  ASSERT_NE(pixels, nullptr) << "the screenshot is not a readable PNG";
  EXPECT_EQ(w, 360);
  EXPECT_EQ(hgt, 640);
  // More than a cleared screen: sprites and text give many distinct colours.
  std::set<unsigned> colours;
  for (int i = 0; i < w * hgt; i += 7) {
    const unsigned char* p = pixels + size_t(i) * 4;
    colours.insert(unsigned(p[0]) << 16 | unsigned(p[1]) << 8 | p[2]);
  }
  stbi_image_free(pixels);
  EXPECT_GT(colours.size(), 20u);
  fs::remove_all(dir);
}

// The runner draws only for screenshots; its picture must be the one a drawn run shows.
TEST(Harness, ScreenshotDrawnOnDemandMatchesEveryFrameDrawing) {
  fs::path dir = TempDir("ondemand");
  std::vector<std::vector<unsigned char>> shots;
  for (bool everyFrame : {false, true}) {
    Harness::Options o = DemoOptions(true);
    o.drawEveryFrame = everyFrame;
    Harness h(o);
    SKIP_WITHOUT_SCENE(h);
    ASSERT_TRUE(h.Rendering());
    h.Frames(20);
    fs::path png = dir / (everyFrame ? "every.png" : "ondemand.png");
    ASSERT_TRUE(h.Screenshot(png.string()));
    int w = 0, hgt = 0, n = 0;
    unsigned char* p = stbi_load(png.string().c_str(), &w, &hgt, &n, 4);
    ASSERT_NE(p, nullptr);
    shots.emplace_back(p, p + size_t(w) * size_t(hgt) * 4);
    stbi_image_free(p);
  }
  ASSERT_EQ(shots[0].size(), shots[1].size());
  size_t differing = 0;
  for (size_t i = 0; i < shots[0].size(); i += 4)
    if (std::abs(int(shots[0][i]) - int(shots[1][i])) > 8 || std::abs(int(shots[0][i + 1]) - int(shots[1][i + 1])) > 8 ||
        std::abs(int(shots[0][i + 2]) - int(shots[1][i + 2])) > 8)
      ++differing;
  EXPECT_LT(differing, shots[0].size() / 4 / 100) << "more than 1% of the pixels differ";
  fs::remove_all(dir);
}

TEST(Harness, ScreenshotWithoutRenderingFailsCleanly) {
  Harness h(DemoOptions(false));
  SKIP_WITHOUT_SCENE(h);
  EXPECT_FALSE(h.Screenshot((fs::temp_directory_path() / "bp-never.png").string()));
  EXPECT_TRUE(engine::Log::Contains("screenshot needs rendering"));
}

// The game opens outside addresses through the platform: only web addresses get through, so a
// configured address can never name a local file, a program or one of the opener's options.
TEST(Harness, OnlyWebAddressesAreOpened) {
  Harness h(DemoOptions());
  SKIP_WITHOUT_SCENE(h);
  ASSERT_TRUE(h.Ok());
  struct Case { const char* url; bool opens; };
  const Case cases[] = {
      {"https://example.org/app?id=com.studio.blockpuzzle", true},
      {"http://127.0.0.1:8080/", true},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    const int errorsBefore = engine::Log::CountErrors();
    EXPECT_EQ(engine::Engine::GetPlatform().OpenUrl(c.url), c.opens) << c.url;
    EXPECT_EQ(engine::Log::CountErrors() - errorsBefore, c.opens ? 0 : 1) << c.url;
  }
  EXPECT_EQ(h.OpenedUrls().size(), 2u);
}

// exit() while the game scene is loaded: static state is torn down in some order, and the
// scene's cameras must not reach a list already destroyed (ASan reports it where it happens).
TEST(HarnessExit, ExitWithTheGameSceneLoadedTearsDownCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Harness::Options o;
        o.scene = "GameScene";
        Harness* h = new Harness(o);  // never deleted: the scene is still loaded at exit
        h->Frames(2);
        std::exit(h->Ok() ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}
