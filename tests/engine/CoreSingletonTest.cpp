// The single-instance accessor: lazy creation, the one already in the scene, Reset and Exists,
// and no dangling instance once its node is gone.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Singleton.h"

using namespace engine;

// Outside any namespace, so its node's name is the plain class name.
class Lonely : public Singleton<Lonely> {};

namespace {

class SingletonTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Lonely::Reset();
  }
  static int NodesNamed(const std::string& name) {
    int n = 0;
    for (Node* top : Scene::Current()->TopLevel()) n += top->name == name;
    return n;
  }
};

TEST_F(SingletonTest, WithNoneInTheSceneOneIsMadeOnANodeNamedAfterTheType) {
  EXPECT_FALSE(Lonely::Exists());
  Lonely* first = Lonely::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Lonely::Exists());
  EXPECT_EQ(first->GetNode()->name, "Lonely");
  EXPECT_EQ(Lonely::Instance(), first);
  Frames(2);
  EXPECT_EQ(Lonely::Instance(), first);
  EXPECT_EQ(NodesNamed("Lonely"), 1);
}

TEST_F(SingletonTest, TheOneInTheSceneIsFoundAndResetOnlyForgetsIt) {
  Node* holder = Scene::Current()->CreateNode("Holder");
  Node* inner = holder->CreateChild("Inner");
  auto* placed = inner->AddComponent<Lonely>();
  EXPECT_FALSE(Lonely::Exists()) << "nothing is cached before it is asked for";
  EXPECT_EQ(Lonely::Instance(), placed);
  Lonely::Reset();
  EXPECT_FALSE(Lonely::Exists());
  EXPECT_EQ(Lonely::Instance(), placed) << "found again, not made anew";
  EXPECT_EQ(NodesNamed("Lonely"), 0);
}

TEST_F(SingletonTest, AnInstanceWhoseNodeIsGoneIsNotHandedOut) {
  Lonely* first = Lonely::Instance();
  first->GetNode()->Destroy();
  Frames(1);
  EXPECT_FALSE(Lonely::Exists());
  Lonely* second = Lonely::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(NodesNamed("Lonely"), 1);
}

}  // namespace
