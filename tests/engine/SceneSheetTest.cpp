// The scene sheet: what an entry builds, and the refusal of bad data with the file, the path
// in it and the fault named.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/core/Node.h"
#include "engine/kit/SceneSheet.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

struct SceneSheetTest : EngineFixture {
  SceneSheet sheet{{{"ui", 5}}};
};

TEST_F(SceneSheetTest, AnEntryBuildsItsNodesWithTheirPlacesLooksAndOrder) {
  std::string error;
  ASSERT_TRUE(sheet.Parse(R"({"panel": {"name": "Panel", "at": [1, 2], "active": false, "children": [
      {"name": "Face", "sprite": "", "layer": "ui", "order": 3, "size": [2, 1], "color": [0.5, 0.25, 1, 0.75]},
      {"name": "Title", "at": [0, 0.5, 0], "text": "HELLO", "font": 0.4, "align": "left", "layer": 2,
       "color": "#FF000080", "outline": 0.1, "maxWidth": 3}]}})",
                          "sheet.json", error))
      << error;
  Node* panel = sheet.Build("panel", Scene::Current()->CreateNode("Root"));
  EXPECT_EQ(panel->name, "Panel");
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FLOAT_EQ(panel->localPosition.y, 2);
  ASSERT_EQ(panel->Children().size(), 2u);
  EXPECT_EQ(panel->Children()[0]->name, "Face");  // in the file's order
  auto* face = panel->Find("Face")->GetComponent<SpriteRenderer>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->sortingLayer, 5);
  EXPECT_EQ(face->sortingOrder, 3);
  EXPECT_FLOAT_EQ(face->size.x, 2);
  EXPECT_FLOAT_EQ(face->color.g, 0.25f);
  auto* title = panel->Find("Title")->GetComponent<TextLabel>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "HELLO");
  EXPECT_EQ(title->align, TextAlign::Left);
  EXPECT_EQ(title->sortingLayer, 2);
  EXPECT_NEAR(title->color.a, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(title->maxWidth, 3);
}

TEST_F(SceneSheetTest, ARefusedSheetBuildsNamedStandInsSoTheScreenStillFindsItsNodes) {
  std::string error;
  EXPECT_FALSE(sheet.Parse(R"({"panel": {"name": "Panel", "size": 3}})", "sheet.json", error));
  Node* panel = sheet.Build("panel", Scene::Current()->CreateNode("Root"));
  EXPECT_EQ(panel->name, "panel");
  Node* count = SceneSheet::Part(panel, "Badge/Count");
  EXPECT_EQ(count->name, "Count");
  EXPECT_EQ(SceneSheet::Part(panel, "Badge/Count"), count);
}

TEST_F(SceneSheetTest, FilesAddTheirEntriesAndAnEntryInTwoFilesIsRefused) {
  std::string error;
  ASSERT_TRUE(sheet.Parse(R"({"a": {"name": "A"}})", "one.json", error)) << error;
  ASSERT_TRUE(sheet.Parse(R"({"b": {"name": "B"}})", "two.json", error)) << error;
  Node* root = Scene::Current()->CreateNode("Root");
  EXPECT_EQ(sheet.Build("a", root)->name, "A");
  EXPECT_EQ(sheet.Build("b", root)->name, "B");
  EXPECT_FALSE(sheet.Parse(R"({"a": {"name": "Again"}})", "three.json", error));
  EXPECT_NE(error.find("three.json: a: the entry is in one.json too"), std::string::npos) << error;
  // Refused as a whole: the earlier files' entries are stand-ins now.
  EXPECT_EQ(sheet.Build("b", root)->name, "b");
}

struct BadSheet {
  const char* name;
  const char* text;
  const char* path;   // the place in the file the error must name
  const char* fault;  // and the words naming what is wrong there
};

class SceneSheetFaults : public SceneSheetTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(SceneSheetFaults, AreRefusedWithTheFileThePathAndTheFault) {
  std::string error;
  EXPECT_FALSE(sheet.Parse(GetParam().text, "content/scene.json", error));
  EXPECT_EQ(error.rfind("content/scene.json: ", 0), 0u) << error;
  EXPECT_NE(error.find(GetParam().path), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneSheetFaults,
    ::testing::Values(
        BadSheet{"NotJson", R"({"a": )", "scene.json", "not valid JSON"},
        BadSheet{"NoName", R"({"a": {"at": [0, 0]}})", "a.name:", "non-empty text"},
        BadSheet{"SizeOfOne", R"({"a": {"name": "A", "size": [1]}})", "a.size:", "[width, height]"},
        BadSheet{"ColourOutOfWords", R"({"a": {"name": "A", "color": "red"}})", "a.color:", "#RRGGBBAA"},
        BadSheet{"UnknownLayer", R"({"a": {"name": "A", "sprite": "x", "layer": "sky"}})",
                 "a.layer:", "sorting layer"},
        BadSheet{"MisspeltKey", R"({"a": {"name": "A", "possition": [0, 0]}})",
                 "a.possition:", "unknown key"},
        BadSheet{"DeepChild",
                 R"({"a": {"name": "A", "children": [{"name": "B"}, {"name": "C", "font": -1}]}})",
                 "a.children[1].font:", "at least 0"},
        BadSheet{"SpriteAndText", R"({"a": {"name": "A", "sprite": "x", "text": "y"}})", "a:", "not both"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
