/*
 * Checks when the social highlight counts as new. The manager compares an integer kept in the
 * player preferences with a version that comes from a replaceable function, and keeps the outcome
 * in memory until it is reset. Switching the highlight off stores the current version, so a later,
 * higher version brings the highlight back.
 */
#include "core/messaging/event_manager.h"

#include <gtest/gtest.h>

#include "platform/player_prefs.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::PlayerPrefs;

class EventManagerTest : public testing::WorldTest {};

TEST_F(EventManagerTest, TheHighlightStaysOffUntilTheConfigurationRaisesTheVersion) {
  EXPECT_EQ(EventManager::socialEventVersion(), 1);
  EXPECT_TRUE(EventManager::Instance().SocialNotifiable());  // "MPHightlight" absent

  EventManager::Instance().SetSocialNotifiable(false);
  EXPECT_FALSE(EventManager::Instance().SocialNotifiable());
  EXPECT_EQ(PlayerPrefs::GetInt("MPHightlight"), 1);

  PlayerPrefs::Close();  // saved at once: a restart still sees it
  EventManager::Reset();
  EXPECT_FALSE(EventManager::Instance().SocialNotifiable());

  // The stored 1 is now behind version 2, so the new instance notifies again. Switching off then
  // stores 2.
  EventManager::GetSeams().socialEventVersion = [] { return int32_t{2}; };
  EventManager::Reset();
  EXPECT_TRUE(EventManager::Instance().SocialNotifiable());
  EventManager::Instance().SetSocialNotifiable(false);
  EXPECT_EQ(PlayerPrefs::GetInt("MPHightlight"), 2);
}

TEST_F(EventManagerTest, SwitchingTheHighlightOnChangesOnlyTheMemory) {
  PlayerPrefs::SetInt("MPHightlight", 1);
  EXPECT_FALSE(EventManager::Instance().SocialNotifiable());
  EventManager::Instance().SetSocialNotifiable(true);
  EXPECT_TRUE(EventManager::Instance().SocialNotifiable());
  EXPECT_EQ(PlayerPrefs::GetInt("MPHightlight"), 1);
  // Reset drops the value held in memory; the stored 1 still equals the version, so the highlight
  // is off again.
  EventManager::Reset();
  EXPECT_FALSE(EventManager::Instance().SocialNotifiable());
}

TEST_F(EventManagerTest, AWorldResetForgetsTheVersionSource) {
  EventManager::GetSeams().socialEventVersion = [] { return int32_t{5}; };
  EXPECT_EQ(EventManager::socialEventVersion(), 5);
  platform::Engine::ResetWorld();
  EXPECT_EQ(EventManager::socialEventVersion(), 1);
}

}  // namespace
}  // namespace tilefall
