// The screens' nodes come from content/: a button moved and a sprite recoloured in a fixture
// content folder show in the game with no code changed, and bad layout data is refused with
// the file, the path in it and the fault named.
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "BoardFixture.h"
#include "engine/render/SpriteRenderer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A copy of the content folder with one file edited.
class ContentCopy {
 public:
  ContentCopy(const std::string& tag, const std::string& file, const std::function<void(json&)>& edit)
      : dir_(fs::temp_directory_path() / ("bp_scene_" + std::to_string(::getpid()) + "_" + tag)) {
    fs::remove_all(dir_);
    fs::copy(BP_CONTENT_DIR, dir_, fs::copy_options::recursive);
    json doc;
    {
      std::ifstream in(dir_ / file);
      in >> doc;
    }
    edit(doc);
    std::ofstream(dir_ / file) << doc.dump(1);
  }
  ~ContentCopy() { fs::remove_all(dir_); }
  std::string Dir() const { return dir_.string(); }
  // Edits one of the copy's files again, as a designer does while the game runs.
  void Edit(const std::string& file, const std::function<void(json&)>& edit) const {
    json doc;
    {
      std::ifstream in(dir_ / file);
      in >> doc;
    }
    edit(doc);
    std::ofstream(dir_ / file) << doc.dump(1);
  }

 private:
  fs::path dir_;
};

bool AnErrorSays(const std::string& a, const std::string& b, const std::string& c) {
  for (auto& line : engine::Log::Lines())
    if (line.level == engine::LogLevel::Error && line.text.find(a) != std::string::npos &&
        line.text.find(b) != std::string::npos && line.text.find(c) != std::string::npos)
      return true;
  return false;
}

}  // namespace

class SceneDataTest : public BoardFixture {};

TEST_F(SceneDataTest, AButtonMovedAndASpriteRecolouredInTheDataShowAndTakePresses) {
  const engine::Vec3 before = H().Find("BtnRotateOff")->Position();
  ContentCopy content("moved", "scene.json", [](json& d) {
    for (auto& button : d["getMoreRotate"]["children"]) button["at"] = {-1.5, 0};
    d["crown"]["color"] = {1, 0, 0, 1};
  });
  engine::Harness::Options options;
  options.contentDir = content.Dir();
  Boot(options);
  ASSERT_TRUE(Gc()->contentError.empty()) << Gc()->contentError;
  const engine::Vec3 after = H().Find("BtnRotateOff")->Position();
  EXPECT_LT(after.x, before.x - 1.0f) << "the button did not move";
  EXPECT_NEAR(after.y, before.y, 1e-4);
  auto* crown = H().Find("Crown")->GetComponent<engine::SpriteRenderer>();
  EXPECT_FLOAT_EQ(crown->color.g, 0);

  // A press where the switch was does nothing; where the data put it, it switches rotate mode.
  const bool rotateOn = Gc()->isRotateOn;
  H().Tap(engine::Vec2(before.x, before.y));
  H().Frames(3);
  EXPECT_EQ(Gc()->isRotateOn, rotateOn);
  H().Tap(engine::Vec2(after.x, after.y));
  H().Frames(3);
  EXPECT_NE(Gc()->isRotateOn, rotateOn);
}

// A scene built again keeps what it parsed only while the files read the same: an edit made
// while the game runs shows at the next build (the in-game Home), and a fault made so is
// named then, not hidden behind the sheet read before.
TEST_F(SceneDataTest, FilesEditedWhileTheGameRunsShowAtTheNextBuild) {
  ContentCopy content("edited", "scene.json", [](json&) {});
  engine::Harness::Options options;
  options.contentDir = content.Dir();
  Boot(options);
  ASSERT_TRUE(Gc()->contentError.empty()) << Gc()->contentError;
  const float best = H().Find("BestScoreText")->GetComponent<engine::TextLabel>()->fontSize;
  content.Edit("scene.json", [](json& d) { d["crown"]["color"] = {1, 0, 0, 1}; });
  content.Edit("layout.json", [](json& d) { d["bestFontSize"] = 0.3; });
  content.Edit("pieces.json", [](json& d) { d["easy"] = {0}; });
  ASSERT_TRUE(H().Click("btHomeInGame"));
  H().Frames(2);
  ASSERT_TRUE(Gc()->contentError.empty()) << Gc()->contentError;
  EXPECT_FLOAT_EQ(H().Find("Crown")->GetComponent<engine::SpriteRenderer>()->color.g, 0);
  EXPECT_FLOAT_EQ(H().Find("BestScoreText")->GetComponent<engine::TextLabel>()->fontSize, 0.3f);
  EXPECT_NE(best, 0.3f);
  EXPECT_EQ(Gc()->BlocksPrefabs.size(), 1u);

  content.Edit("scene-popups.json", [](json& d) { d["popupPause"]["size"] = 1; });
  H().Reload();
  EXPECT_TRUE(AnErrorSays("scene-popups.json", "popupPause.size", "[width, height]"));
  EXPECT_NE(Gc()->contentError.find("scene-popups.json"), std::string::npos) << Gc()->contentError;

  // A file gone is named, after the faults of the files read before it.
  content.Edit("scene-popups.json", [](json& d) { d["popupPause"].erase("size"); });
  fs::remove(fs::path(content.Dir()) / "scene-stats.json");
  H().Reload();
  EXPECT_NE(Gc()->contentError.find("scene-stats.json: the file is missing"), std::string::npos)
      << Gc()->contentError;
}

// The home screen's places in the data are taken from the lines the screen's height sets (the
// title's, Play's), so a move there lands by the same amount on every screen.
TEST_F(SceneDataTest, PlayMovedInTheHomeDataStartsTheGameFromItsNewPlace) {
  Boot({}, false);
  const engine::Vec3 before = H().Find("btPlay")->Position();
  ContentCopy content("home", "scene-home.json", [](json& d) {
    d["homePlay"]["children"][0]["at"] = {2.0, -1.0};
    d["homeTitle"]["children"][1]["color"] = "#FF0000FF";
  });
  engine::Harness::Options options;
  options.contentDir = content.Dir();
  Boot(options, false);
  ASSERT_TRUE(Gc()->contentError.empty()) << Gc()->contentError;
  FramesUntil([] { return HomeChecking(); }, 10);
  const engine::Vec3 after = H().Find("btPlay")->Position();
  EXPECT_NEAR(after.x, before.x + 2.0f, 1e-4);
  EXPECT_NEAR(after.y, before.y - 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(H().Find("LHome")->Find("Title")->GetComponent<engine::TextLabel>()->color.g, 0);

  // The old place is only the backdrop now; the new one is Play, which starts the game at once.
  H().Tap(engine::Vec2(before.x, before.y));
  H().Frames(3);
  EXPECT_FALSE(Gc()->IsPlaying);
  H().Tap(engine::Vec2(after.x, after.y));
  FramesUntil([] { return GameController::Instance->IsPlaying; }, 30);
  EXPECT_TRUE(Gc()->IsPlaying);
}

// The gift's seven days are one entry: recoloured once, every day shows it; a claim button
// moved in the data takes the press where it now stands.
TEST_F(SceneDataTest, OneGiftDayEntryRecolouredShowsOnEveryDayAndAMovedClaimStillClaims) {
  ContentCopy content("gift", "scene-rotators.json", [](json& d) {
    for (auto& part : d["giftDay"]["children"])
      if (part["name"] == "Back") part["color"] = {1, 0, 0, 1};
    for (auto& part : d["popupDailyGift"]["children"])
      if (part["name"] == "btClaimX1") part["at"] = {-1.4, -3.3};
  });
  engine::Harness::Options options;
  options.contentDir = content.Dir();
  offerDailyGift_ = true;
  Boot(options, false);
  ASSERT_TRUE(Gc()->contentError.empty()) << Gc()->contentError;
  engine::Settings::SetInt("num_rotate", 4);
  H().Seconds(5.2);
  engine::Node* gift = H().Find("popupDailyGift");
  ASSERT_TRUE(gift && gift->ActiveInHierarchy()) << "the first gift did not open";
  for (int i = 0; i < 7; ++i) {
    engine::Node* back = gift->Find("Cell" + std::to_string(i) + "/Back");
    ASSERT_NE(back, nullptr) << i;
    EXPECT_FLOAT_EQ(back->GetComponent<engine::SpriteRenderer>()->color.g, 0) << i;
  }
  const engine::Vec3 at = gift->Find("btClaimX1")->Position();
  EXPECT_NEAR(at.y - gift->Position().y, -3.3f, 1e-4);
  H().Tap(engine::Vec2(at.x, at.y));
  H().Frames(3);
  EXPECT_EQ(GameController::NumRotate(), 5) << "the press where the data put the button claimed nothing";
}

struct BadLayout {
  const char* name;
  const char* file;
  std::function<void(json&)> spoil;
  const char* path;
  const char* fault;
};

void PrintTo(const BadLayout& c, std::ostream* os) { *os << c.name; }

class BadLayoutTest : public BoardFixture, public ::testing::WithParamInterface<BadLayout> {};

TEST_P(BadLayoutTest, TheGameRefusesToStartNamingTheFileThePathAndTheFault) {
  ContentCopy content(GetParam().name, GetParam().file, GetParam().spoil);
  engine::Harness::Options options;
  options.contentDir = content.Dir();
  Boot(options, false);
  EXPECT_TRUE(AnErrorSays(GetParam().file, GetParam().path, GetParam().fault)) << Gc()->contentError;
  EXPECT_NE(Gc()->contentError.find(GetParam().file), std::string::npos) << Gc()->contentError;
  GameController::isTutorial = false;
  Gc()->isFisrt = false;
  Gc()->StartGame(false);
  H().Seconds(1);
  EXPECT_FALSE(Gc()->IsPlaying);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLayoutTest,
    ::testing::Values(
        BadLayout{"SizeNotAPair", "scene.json", [](json& d) { d["crown"]["size"] = 0.5; }, "crown.size",
                  "[width, height]"},
        BadLayout{"UnknownLayer", "scene.json",
                  [](json& d) { d["getMoreRotate"]["children"][1]["layer"] = "sky"; },
                  "getMoreRotate.children[1].layer", "sorting layer"},
        BadLayout{"MisspeltKey", "scene.json",
                  [](json& d) {
                    d["tapHint"]["colour"] = {1, 1, 1, 1};
                  },
                  "tapHint.colour", "unknown key"},
        BadLayout{
            "ClipOfAnUnknownProperty", "scene.json",
            [](json& d) { d["handTutorial"]["animator"]["clips"][0]["tracks"][0]["property"] = "size"; },
            "handTutorial.animator.clips[0].tracks[0].property", "expected position"},
        BadLayout{"EmitterLifeNotARange", "scene-effects.json",
                  [](json& d) { d["breakEffect"]["children"][3]["emitter"]["life"] = 0.5; },
                  "breakEffect.children[3].emitter.life", "expected [min, max] numbers"},
        BadLayout{"GiftDayColourNotAColour", "scene-rotators.json",
                  [](json& d) { d["giftDay"]["children"][1]["color"] = "gold"; }, "giftDay.children[1].color",
                  "#RRGGBBAA"},
        BadLayout{"StatsRowMisspeltKey", "scene-stats.json",
                  [](json& d) { d["statsRow"]["children"][0]["allign"] = "left"; },
                  "statsRow.children[0].allign", "unknown key"},
        BadLayout{"FitRuleMissing", "layout.json", [](json& d) { d["screenFit"].erase("headerBarBelowTop"); },
                  "screenFit.headerBarBelowTop", "expected a number"},
        BadLayout{"ShieldNotTrue", "scene-home.json", [](json& d) { d["homeBackdrop"]["shield"] = 1; },
                  "homeBackdrop.shield", "expected true"},
        BadLayout{"ButtonOrderNotWhole", "scene-popups.json",
                  [](json& d) { d["popupConfirm"]["children"][4]["button"]["order"] = 50.5; },
                  "popupConfirm.children[4].button.order", "whole number"}),
    [](const ::testing::TestParamInfo<BadLayout>& info) { return std::string(info.param.name); });
