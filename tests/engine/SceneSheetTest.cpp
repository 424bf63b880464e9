// The scene sheet: what an entry builds, and the refusal of bad data with the file, the path
// in it and the fault named.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/kit/SceneSheet.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// Checks the scene sheet from JSON text to live nodes. Each test parses text into the fixture's
// sheet, then either builds entries under a root node and reads back nodes and components, or
// looks at the refusal message. Parse must come before Build, and what it takes in stays in the
// sheet, so later files add to earlier ones and one refusal changes what every later Build gives.
// The table at the end feeds one faulty sheet per case through a single parameterised test.
struct SceneSheetTest : EngineFixture {
  // The one layer name this sheet knows: "ui" stands for sorting layer 5. The tests lean on both
  // sides of that, as "ui" must come out as 5 and "sky", which isn't listed, must be refused.
  SceneSheet sheet{{{"ui", 5}}};
};

TEST_F(SceneSheetTest, AnEntryBuildsItsNodesWithTheirPlacesLooksAndOrder) {
  std::string error;
  // The raw string keeps the JSON quotes unescaped. "at" is given once with two numbers and once
  // with three, and "color" once as a list and once as hex text, so both spellings of each are
  // parsed here.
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
  // An ASSERT rather than an EXPECT, since the next line indexes the list and must not run on an
  // empty one.
  ASSERT_EQ(panel->Children().size(), 2u);
  EXPECT_EQ(panel->Children()[0]->name, "Face");  // in the file's order
  auto* face = panel->Find("Face")->GetComponent<SpriteRenderer>();
  ASSERT_NE(face, nullptr);
  // The name "ui" was looked up in the fixture's table, hence 5. The title below gives its layer
  // as the number 2, which is taken as it stands.
  EXPECT_EQ(face->sortingLayer, 5);
  EXPECT_EQ(face->sortingOrder, 3);
  EXPECT_FLOAT_EQ(face->size.x, 2);
  EXPECT_FLOAT_EQ(face->color.g, 0.25f);
  // The kind of component follows from the key: "text" gives a TextLabel, "sprite" a
  // SpriteRenderer. One node can't carry both keys; the SpriteAndText case below has that refused.
  auto* title = panel->Find("Title")->GetComponent<TextLabel>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "HELLO");
  EXPECT_EQ(title->align, TextAlign::Left);
  EXPECT_EQ(title->sortingLayer, 2);
  // The last hex pair of "#FF000080" is alpha: 0x80 is 128, and 128 / 255 is about 0.502. Hence a
  // tolerance instead of a round number.
  EXPECT_NEAR(title->color.a, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(title->maxWidth, 3);
}

TEST_F(SceneSheetTest, AnAnimatorPlaysItsClipsAndEveryCopySharesThem) {
  std::string error;
  ASSERT_TRUE(sheet.Parse(R"({"cup": {"name": "Cup", "animator": {"realTime": true, "clips": [
      {"name": "pop", "length": 1, "tracks": [
        {"path": "Rig", "property": "scale", "keys": [[0, 0.5], [1, 1.5]]},
        {"path": "", "property": "color", "keys": [{"t": 0, "v": "#FF0000FF"}]}]},
      {"name": "spin", "loop": true, "tracks": [{"path": "Rig", "property": "rotation", "keys": [[0, 0], [2, 90]]}]}]},
      "children": [{"name": "Rig", "rotation": 30}]}})",
                          "sheet.json", error))
      << error;
  Node* root = Scene::Current()->CreateNode("Root");
  Node* cup = sheet.Build("cup", root);
  EXPECT_FLOAT_EQ(cup->Find("Rig")->localEuler.z, 30);
  auto* animator = cup->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->realTime);
  ASSERT_TRUE(animator->Play("pop", 0.5f));
  // "pop" runs for 1 and is played from 0.5, halfway between the keys 0.5 and 1.5, so the scale is
  // 1.0. The keys hold a single number, and it counts for y too.
  EXPECT_FLOAT_EQ(cup->Find("Rig")->localScale.y, 1.0f);
  // Must hold before the next lines, which look "spin" up in states and dereference the result.
  ASSERT_TRUE(animator->HasState("spin"));
  EXPECT_TRUE(animator->states["spin"]->loop);
  EXPECT_FLOAT_EQ(animator->states["spin"]->length, 2);  // the last key's time
  auto* again = sheet.Build("cup", root)->GetComponent<Animator>();
  // Compares the clip objects themselves, not their contents: both cups hold the same "pop". A
  // change made to a clip through one copy's animator therefore shows in the other.
  EXPECT_EQ(again->states["pop"], animator->states["pop"]);
}

TEST_F(SceneSheetTest, AnEmitterTakesTheDataAndKeepsItsOwnDefaultsForTheRest) {
  std::string error;
  ASSERT_TRUE(sheet.Parse(R"({"sparks": {"name": "Sparks", "emitter": {"sprite": "star", "burst": 36,
      "life": [0.6, 1.1], "speed": [2, 4.2], "size": [0.26, 0.04], "gravity": [0, -2.5],
      "colors": ["#FFC526FF", [0, 1, 0, 1]], "endTint": [1, 1, 1, 0.5], "box": [2, 1], "layer": "ui",
      "order": 40, "playOnEnable": false, "worldSpace": false, "maxParticles": 300}}})",
                          "sheet.json", error))
      << error;
  auto* em = sheet.Build("sparks", Scene::Current()->CreateNode("Root"))->GetComponent<ParticleEmitter>();
  ASSERT_NE(em, nullptr);
  // An emitter no sheet has touched. The defaults are read from it instead of being written out as
  // numbers, so changing a default in the engine doesn't break this test.
  const ParticleEmitter plain;
  EXPECT_EQ(em->spriteName, "star");
  EXPECT_EQ(em->burst, 36);
  EXPECT_FLOAT_EQ(em->lifeMax, 1.1f);
  EXPECT_FLOAT_EQ(em->speedMin, 2);
  // The "size" pair is start and end, not min and max like "life" and "speed", so it may fall:
  // here from 0.26 to 0.04.
  EXPECT_FLOAT_EQ(em->sizeEnd, 0.04f);
  EXPECT_FLOAT_EQ(em->gravity.y, -2.5f);
  ASSERT_EQ(em->colors.size(), 2u);
  // Green is the second hex pair of "#FFC526FF", 0xC5 or 197, so about 0.773. The second colour is
  // a plain list, which shows that one "colors" array may mix both forms.
  EXPECT_NEAR(em->colors[0].g, 0xC5 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(em->colors[1].g, 1);
  EXPECT_FLOAT_EQ(em->endTint.a, 0.5f);
  EXPECT_FLOAT_EQ(em->emitBox.x, 2);
  EXPECT_EQ(em->sortingLayer, 5);
  EXPECT_EQ(em->sortingOrder, 40);
  EXPECT_FALSE(em->playOnEnable);
  EXPECT_FALSE(em->worldSpace);
  EXPECT_EQ(em->maxParticles, 300);
  // From here on the fields have no key in the JSON above, so they must still equal the untouched
  // emitter's.
  EXPECT_FLOAT_EQ(em->rate, plain.rate);
  EXPECT_FLOAT_EQ(em->duration, plain.duration);
  EXPECT_FLOAT_EQ(em->spread, plain.spread);
  EXPECT_FLOAT_EQ(em->spinMin, plain.spinMin);
  EXPECT_FLOAT_EQ(em->drag, plain.drag);
}

TEST_F(SceneSheetTest, AColliderTakesItsShapeSizeAndTrigger) {
  std::string error;
  ASSERT_TRUE(sheet.Parse(R"({"cell": {"name": "Cell", "collider": {"size": [0.8, 0.6]}},
      "shard": {"name": "Shard", "collider": {"shape": "circle", "radius": 0.15, "trigger": true}}})",
                          "sheet.json", error))
      << error;
  Node* root = Scene::Current()->CreateNode("Root");
  auto* box = sheet.Build("cell", root)->GetComponent<Collider2D>();
  ASSERT_NE(box, nullptr);
  // "cell" names neither a shape nor a trigger, so this and the isTrigger check pin what a
  // collider gets when they are left out: a solid box.
  EXPECT_EQ(box->shape, Collider2D::Shape::Box);
  EXPECT_FLOAT_EQ(box->size.y, 0.6f);
  EXPECT_FALSE(box->isTrigger);
  auto* circle = sheet.Build("shard", root)->GetComponent<Collider2D>();
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->shape, Collider2D::Shape::Circle);
  EXPECT_FLOAT_EQ(circle->radius, 0.15f);
  EXPECT_TRUE(circle->isTrigger);
}

TEST_F(SceneSheetTest, ARefusedSheetBuildsNamedStandInsSoTheScreenStillFindsItsNodes) {
  std::string error;
  // "size" must be a [width, height] pair, so the lone 3 gets the sheet refused.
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
  // A second Parse adds to the sheet and doesn't replace it, which is why both "a" and "b" can be
  // built below.
  ASSERT_TRUE(sheet.Parse(R"({"b": {"name": "B"}})", "two.json", error)) << error;
  Node* root = Scene::Current()->CreateNode("Root");
  EXPECT_EQ(sheet.Build("a", root)->name, "A");
  EXPECT_EQ(sheet.Build("b", root)->name, "B");
  EXPECT_FALSE(sheet.Parse(R"({"a": {"name": "Again"}})", "three.json", error));
  // The message names the new file first and then the one that already holds the entry, so the
  // sheet has to remember which file each entry came from.
  EXPECT_NE(error.find("three.json: a: the entry is in one.json too"), std::string::npos) << error;
  // Refused as a whole: the earlier files' entries are stand-ins now.
  EXPECT_EQ(sheet.Build("b", root)->name, "b");
}

struct BadSheet {
  // Becomes the end of the test's name through the lambda below, so it must be unique in the table
  // and made of letters, digits and underscores, as GoogleTest demands.
  const char* name;
  const char* text;
  const char* path;   // the place in the file the error must name
  const char* fault;  // and the words naming what is wrong there
};

// WithParamInterface only adds the parameter. TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has. Each case gets a new fixture, so no refusal carries
// over to the next.
class SceneSheetFaults : public SceneSheetTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(SceneSheetFaults, AreRefusedWithTheFileThePathAndTheFault) {
  std::string error;
  EXPECT_FALSE(sheet.Parse(GetParam().text, "content/scene.json", error));
  // Searching backwards from position 0 can match only at the very start, so the message has to
  // begin with the file name, not merely contain it.
  EXPECT_EQ(error.rfind("content/scene.json: ", 0), 0u) << error;
  // Most paths in the table end in a colon, which stops "a.size:" from matching some deeper path
  // that starts the same way.
  EXPECT_NE(error.find(GetParam().path), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fault), std::string::npos) << error;
}

// A new kind of refusal needs just a new row here. Indexes in the paths count from 0: in DeepChild
// the bad font sits on "C", the second child, so the path says children[1]. In
// SpriteFrameOutOfRange two frames allow indexes 0 and 1, and the second key asks for 2. In
// KeyOfFiveNumbers the key holds six numbers, a time and then five values, one over the limit of
// four.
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
        BadSheet{"SpriteAndText", R"({"a": {"name": "A", "sprite": "x", "text": "y"}})", "a:", "not both"},
        BadSheet{"RotationNotANumber", R"({"a": {"name": "A", "rotation": [0, 0, 40]}})",
                 "a.rotation:", "degrees"},
        BadSheet{"EmitterLifeNotARange",
                 R"({"a": {"name": "A", "children": [{"name": "B"}, {"name": "C"},
                     {"name": "D", "emitter": {"burst": 3, "life": 0.6}}]}})",
                 "a.children[2].emitter.life:", "expected [min, max] numbers"},
        BadSheet{"EmitterMisspeltKey", R"({"a": {"name": "A", "emitter": {"lifetime": [1, 2]}}})",
                 "a.emitter.lifetime:", "unknown key"},
        BadSheet{"EmitterColourOutOfWords", R"({"a": {"name": "A", "emitter": {"colors": ["#FFF", "red"]}}})",
                 "a.emitter.colors[0]:", "#RRGGBBAA"},
        BadSheet{"EmitterBurstNegative", R"({"a": {"name": "A", "emitter": {"burst": -1}}})",
                 "a.emitter.burst:", "whole number from 0"},
        BadSheet{"EmitterUnknownLayer", R"({"a": {"name": "A", "emitter": {"layer": "sky"}}})",
                 "a.emitter.layer:", "sorting layer"},
        BadSheet{"AnimatorNotAnObject", R"({"a": {"name": "A", "animator": [1]}})",
                 "a.animator:", "expected an animator object"},
        BadSheet{"TrackUnknownProperty",
                 R"({"a": {"name": "A", "animator": {"clips": [{"name": "c", "tracks": [
                     {"property": "scale", "keys": [[0, 1]]}, {"property": "size", "keys": [[0, 1]]}]}]}}})",
                 "a.animator.clips[0].tracks[1].property:",
                 "expected position, rotation, euler, scale, color, opacity or sprite"},
        BadSheet{"KeyWithoutAValue",
                 R"({"a": {"name": "A", "animator": {"clips": [{"name": "c", "tracks": [
                     {"property": "scale", "keys": [[0, 1], [0.5]]}]}]}}})",
                 "a.animator.clips[0].tracks[0].keys[1]:", "expected [t, v0, v1, ...]"},
        BadSheet{"KeyOfFiveNumbers",
                 R"({"a": {"name": "A", "animator": {"clips": [{"name": "c", "tracks": [
                     {"property": "color", "keys": [[0, 1, 1, 1, 1, 1]]}]}]}}})",
                 "a.animator.clips[0].tracks[0].keys[0]:", "1 to 4 numbers"},
        BadSheet{
            "TrackWithoutKeys",
            R"({"a": {"name": "A", "animator": {"clips": [{"name": "c", "tracks": [{"property": "scale"}]}]}}})",
            "a.animator.clips[0].tracks[0].keys:", "expected a list of keys"},
        BadSheet{"SpriteFrameOutOfRange",
                 R"({"a": {"name": "A", "animator": {"clips": [{"name": "c", "tracks": [
                     {"property": "sprite", "frames": ["x", "y"], "keys": [[0, 0], [0.1, 2]]}]}]}}})",
                 "a.animator.clips[0].tracks[0].keys[1]:", "frame's index"},
        BadSheet{"ClipWithoutAName",
                 R"({"a": {"name": "A", "animator": {"clips": [{"length": 1, "tracks": []}]}}})",
                 "a.animator.clips[0].name:", "non-empty text"},
        BadSheet{"TwoClipsOfOneName",
                 R"({"a": {"name": "A", "animator": {"clips": [{"name": "c"}, {"name": "c"}]}}})",
                 "a.animator.clips[1].name:", "another clip has this name"},
        BadSheet{"ColliderShapeUnknown", R"({"a": {"name": "A", "collider": {"shape": "star"}}})",
                 "a.collider.shape:", "box or circle"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
