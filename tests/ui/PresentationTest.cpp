// The presentation utilities on a booted scene: press feedback through real presses, the
// pulse and spin decorations, the canvas fitting rule, and the scene utilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "ui/AnimatedButton.h"
#include "ui/ButtonRanking.h"
#include "ui/FollowingCanvas.h"
#include "ui/GameHelper.h"
#include "ui/PingPongAlpha.h"
#include "ui/Rotate.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;

namespace {

class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::Clear();
    h_ = std::make_unique<engine::Harness>();
    ASSERT_TRUE(h_->Ok());
    h_->Frames(2);
  }
  engine::Harness& H() { return *h_; }
  Node* NewNode(const char* name) { return engine::Scene::Current()->CreateNode(name); }

  // A button on top of everything at `at`, whose owner uses all three of its slots.
  engine::Button* OwnedButton(const char* name, Vec2 at) {
    Node* n = NewNode(name);
    n->localPosition = Vec3(at.x, at.y, 0);
    auto* b = n->AddComponent<engine::Button>();
    b->sortingLayer = 1000;
    b->onPress = [this] { ++pressed; };
    b->onRelease = [this] { ++released; };
    b->AddListener([this] { ++clicked; });
    return b;
  }
  int pressed = 0, released = 0, clicked = 0;

 private:
  std::unique_ptr<engine::Harness> h_;
};

float ScaleOf(const Node* n) { return n->localScale.x; }

}  // namespace

// Added to a node that already has a Button, the feedback needs nothing else and the owner's
// press, release and click handlers still run. One frame moves the scale by 10 x frame time
// as a 3-D distance, so 1 -> 0.9 takes two frames.
TEST_F(PresentationTest, AnimatedButtonShrinksWhilePressedAndKeepsTheOwnersHandlers) {
  engine::Button* b = OwnedButton("btProbe", {0, 0});
  auto* fx = b->GetNode()->AddComponent<AnimatedButton>();
  H().Frames(1);
  ASSERT_EQ(fx->rectTransform, b->GetNode());
  const float oneStep = 1.0f - (10.0f / 60.0f) / std::sqrt(3.0f);

  H().PointerDown({0, 0});
  H().Frames(1);
  EXPECT_TRUE(fx->isDecrease);
  EXPECT_NEAR(ScaleOf(b->GetNode()), oneStep, 1e-3f);
  EXPECT_NEAR(b->GetNode()->localScale.z, oneStep, 1e-3f) << "all three axes";
  H().Frames(3);
  EXPECT_FLOAT_EQ(ScaleOf(b->GetNode()), 0.9f) << "held at the pressed size";

  H().PointerUp({0, 0});
  H().Frames(1);
  EXPECT_TRUE(fx->isNormalize);
  EXPECT_NEAR(ScaleOf(b->GetNode()), 0.9f + (10.0f / 60.0f) / std::sqrt(3.0f), 1e-3f);
  H().Frames(2);
  EXPECT_FLOAT_EQ(ScaleOf(b->GetNode()), 1.0f);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(clicked, 1);

  // Hidden while pressed (no release reaches it), it is back at rest when shown again.
  H().PointerDown({0, 0});
  H().Frames(4);
  b->GetNode()->SetActive(false);
  H().PointerUp({0, 0});
  H().Frames(1);
  b->GetNode()->SetActive(true);
  H().Frames(3);
  EXPECT_FLOAT_EQ(ScaleOf(b->GetNode()), 1.0f);

  // On a node without a Button it is inert.
  Node* plain = NewNode("plain");
  auto* inert = plain->AddComponent<AnimatedButton>();
  plain->localScale = Vec3(2, 2, 2);
  H().Frames(2);
  EXPECT_EQ(inert->rectTransform, nullptr);
  EXPECT_FLOAT_EQ(ScaleOf(plain), 2.0f);
}

// With the defaults one swing 1 -> 0.4 takes 0.6 s, then it turns; it never leaves [0.4, 1].
TEST_F(PresentationTest, PingPongAlphaSwingsWithinItsBounds) {
  Node* n = NewNode("pulse");
  auto* p = n->AddComponent<PingPongAlpha>();
  H().Frames(1);  // its first frame only turns it toward the minimum
  float lowest = 1, highest = 0;
  int firstLow = -1;
  for (int f = 0; f < 180; ++f) {
    H().Frames(1);
    lowest = std::min(lowest, n->opacity);
    highest = std::max(highest, n->opacity);
    if (firstLow < 0 && n->opacity <= 0.4f) firstLow = f + 1;
  }
  EXPECT_GE(lowest, 0.4f);
  EXPECT_LE(highest, 1.0f);
  EXPECT_FLOAT_EQ(lowest, 0.4f);
  EXPECT_NEAR(firstLow, 36, 1) << "0.6 units at 1 per second";
  EXPECT_FLOAT_EQ(p->alpha, n->opacity);
}

TEST_F(PresentationTest, RotateSpinsOneHundredDegreesASecondAboutTheVerticalAxis) {
  Node* n = NewNode("spin");
  n->localEuler = Vec3(10, 20, 30);
  n->AddComponent<Rotate>();
  H().Frames(1);  // started
  float y0 = n->localEuler.y;
  H().Frames(60);
  EXPECT_NEAR(n->localEuler.y - y0, 100.0f, 0.5f);
  EXPECT_FLOAT_EQ(n->localEuler.x, 10);
  EXPECT_FLOAT_EQ(n->localEuler.z, 30);
}

TEST(FollowingCanvasRule, MatchAndCameraHalfHeightByScreenShape) {
  struct Case {
    int w, h;
    float match, halfHeight;
  };
  const Case cases[] = {
      {1080, 1920, 0, 6.4f}, {1536, 2048, 1, 7.2f}, {1000, 1500, 0, 7.2f}, {1000, 1501, 0, 5.4036f}, {1080, 2400, 0, 8.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    float aspect = float(c.h) / float(c.w);
    EXPECT_EQ(FollowingCanvas::MatchFor(aspect), c.match);
    EXPECT_NEAR(FollowingCanvas::CameraHalfHeightFor(aspect), c.halfHeight, 1e-3f);
  }
}

// On a scene that asks for it the component fits the camera once and logs the aspect; the game
// scene sizes its camera itself and carries no fitting canvas.
TEST_F(PresentationTest, FollowingCanvasFitsTheCameraOnlyWhereAsked) {
  EXPECT_EQ(engine::Scene::Current()->FindComponent<FollowingCanvas>(), nullptr);
  engine::Camera* cam = engine::Camera::Main();
  ASSERT_NE(cam, nullptr);
  const float gameSize = cam->orthographicSize;

  Node* off = NewNode("canvasNoCamera");
  off->SetActive(false);
  auto* quiet = off->AddComponent<FollowingCanvas>();
  quiet->fitCamera = false;
  off->SetActive(true);
  H().Frames(1);
  EXPECT_FLOAT_EQ(cam->orthographicSize, gameSize);
  EXPECT_EQ(quiet->matchWidthOrHeight, 0.0f) << "1080 x 1920 matches width";

  Node* on = NewNode("canvas");
  on->AddComponent<FollowingCanvas>();
  H().Frames(1);
  EXPECT_TRUE(engine::Log::Contains("Aspect = 1.7777778"));
  EXPECT_NEAR(cam->orthographicSize, 6.4f, 1e-3f);
}

TEST(GameHelperRound, HalvesGoToTheEvenNeighbour) {
  struct Case {
    float value;
    int digits;
    float expected;
  };
  const Case cases[] = {{2.5f, 0, 2}, {3.5f, 0, 4}, {-2.5f, 0, -2}, {1.26f, 1, 1.3f}, {1.25f, 1, 1.2f}, {0.5f, 0, 0}, {7, 0, 7}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(GameHelper::Round(c.value, c.digits), c.expected) << c.value << ", " << c.digits;
}

TEST_F(PresentationTest, GameHelperWalksRemovesAndSizes) {
  Node* root = NewNode("helperRoot");
  Node* a = root->CreateChild("a");
  a->CreateChild("a1");
  root->CreateChild("b");
  std::vector<Node*> walk;
  GameHelper::FindAllChild(root, walk);
  std::vector<std::string> names;
  for (Node* n : walk) names.push_back(n->name);
  EXPECT_EQ(names, (std::vector<std::string>{"helperRoot", "a", "a1", "b"}));

  std::vector<Node*> all = GameHelper::GetAllObjectsInScene();
  auto at = std::find(all.begin(), all.end(), root);
  ASSERT_NE(at, all.end());
  ASSERT_GE(std::distance(at, all.end()), 4);
  EXPECT_EQ(std::vector<Node*>(at, at + 4), walk) << "a root followed by its subtree, depth first";

  Node* later = NewNode("later");
  later->CreateChild("x");
  later->CreateChild("y");
  GameHelper::DeleteAllChilds(later);
  EXPECT_FALSE(later->Child(0)->ActiveSelf()) << "hidden at once";
  H().Frames(1);
  EXPECT_EQ(later->ChildCount(), 0) << "gone at the end of the frame";

  GameHelper::DeleteDestroyImmediateAllChilds(root);
  EXPECT_EQ(root->ChildCount(), 0) << "gone at once";
  H().Frames(1);

  engine::Sprite wide;
  wide.width = 2;
  wide.height = 1;
  Node* imgNode = NewNode("img");
  auto* img = imgNode->AddComponent<engine::SpriteRenderer>();
  GameHelper::SetSizeFollowWidth(img, 3);
  EXPECT_EQ(img->size.x, 0) << "no sprite, no change";
  img->sprite = &wide;
  GameHelper::SetSizeFollowWidth(img, 3);
  EXPECT_FLOAT_EQ(img->size.x, 3);
  EXPECT_FLOAT_EQ(img->size.y, 1.5f);
  GameHelper::SetSizeFollowHeight(img, 3);
  EXPECT_FLOAT_EQ(img->size.x, 6);
  EXPECT_FLOAT_EQ(img->size.y, 3);
  img->sprite = nullptr;
}

// The ranking button takes the tap and nothing happens.
TEST_F(PresentationTest, ButtonRankingTakesATapAndDoesNothing) {
  engine::Button* b = OwnedButton("btRanking", {0, 0});
  b->GetNode()->AddComponent<ButtonRanking>();
  H().Frames(1);
  EXPECT_EQ(b->onClick.size(), 2u);
  H().Tap({0, 0});
  H().Frames(1);
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(engine::Log::CountErrors(), 0);
}
