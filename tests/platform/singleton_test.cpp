/*
 * Checks two kinds of singleton that are made on first use: a component living on a game object,
 * and a plain struct. The component adopts one already in the scene and keeps its value across a
 * scene load; a world reset drops both, and the next access makes a fresh one.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/singleton.h"
#include "support/world_fixture.h"

namespace tilefall {

class ProbeManager : public platform::SingletonMono<ProbeManager> {
 public:
  int value = 0;
};

struct PlainRegistry : platform::Singleton<PlainRegistry> {
  int value = 0;
};

namespace {

class SingletonTest : public testing::WorldTest {};

TEST_F(SingletonTest, CreatesAHolderObjectNamedAfterTheType) {
  EXPECT_FALSE(ProbeManager::IsInstanceValid());
  ProbeManager& manager = ProbeManager::Instance();
  EXPECT_TRUE(ProbeManager::IsInstanceValid());
  EXPECT_EQ(manager.gameObject().name(), "[@ProbeManager]");
  EXPECT_EQ(&ProbeManager::Instance(), &manager);
  manager.Reset();
  EXPECT_EQ(manager.gameObject().name(), "ProbeManager");
}

TEST_F(SingletonTest, FindsAnInstanceAlreadyInTheScene) {
  auto* placed = engine().CreateObject("placed")->AddComponent<ProbeManager>();
  EXPECT_EQ(&ProbeManager::Instance(), placed);
}

TEST_F(SingletonTest, SurvivesSceneChangesAndGoesWithTheWorld) {
  // The scene's builder adds nothing, so a manager found after the load has outlived the old
  // scene.
  platform::SceneRegistry::Instance().Register("Empty", [](platform::Scene&) {});
  ProbeManager::Instance().value = 7;
  PlainRegistry::Instance().value = 3;
  engine().LoadScene("Empty");
  StepFrames(1);
  EXPECT_EQ(ProbeManager::Instance().value, 7);

  platform::Engine::ResetWorld();
  EXPECT_FALSE(ProbeManager::IsInstanceValid());
  EXPECT_FALSE(PlainRegistry::IsInstanceValid());
  // The default 0 in place of 7 shows a new instance, not the old one.
  EXPECT_EQ(ProbeManager::Instance().value, 0);
  EXPECT_EQ(PlainRegistry::Instance().value, 0);
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplaced) {
  auto* first = &ProbeManager::Instance();
  engine().Destroy(&first->gameObject());
  // Validity ends with the Destroy call itself, before the next frame runs.
  EXPECT_FALSE(ProbeManager::IsInstanceValid());
  StepFrames(1);
  EXPECT_NE(&ProbeManager::Instance(), nullptr);
  EXPECT_TRUE(ProbeManager::IsInstanceValid());
}

}  // namespace
}  // namespace tilefall
