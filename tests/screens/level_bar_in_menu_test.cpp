/*
 * Checks the fill, the label and the experience animation of the menu's level bar against a small
 * level table. A test writes the experience straight into the profile, builds an inactive bar and
 * activates it, which makes it refresh. Later changes reach the bar through the message bus, and
 * frames have to be stepped before their effect is checked. The table and the profile are shared
 * through singletons, so a test that needs other rows puts its own table in place.
 */
#include "screens/home/level_bar_in_menu.h"

#include <gtest/gtest.h>

#include "core/levels/config_user_level.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "profile/profile_test_support.h"

namespace tilefall {
namespace {

class LevelBarInMenuTest : public testing::ProfileWorldTest {
 protected:
  void SetUp() override {
    ProfileWorldTest::SetUp();
    auto table = std::make_shared<ConfigUserLevel>();
    // A header line, then tab-separated rows. Level 100 starts at 1000 experience and spans 500,
    // so 1250 fills (1250 - 1000) / 500 = 0.5 of the bar.
    ASSERT_TRUE(table->AppendFromText("h\n100\t1000\t500\t0\t1\n101\t1500\t0\t0\t1\n"));
    GameManager::Instance().SetLevelTable(table);
    StartProfile();
  }
  // A bar with its widgets, made inactive so a test can set up before it shows.
  LevelBarInMenu* MakeBar() {
    platform::GameObject* object = engine().CreateObject("LevelBar");
    object->SetActive(false);
    // The widget pointers are filled in only after the component exists, so the object must stay
    // inactive until they are all set.
    auto* bar = object->AddComponent<LevelBarInMenu>();
    bar->lvProgress = object->AddChild("progress")->AddComponent<platform::UIProgressBar>();
    bar->lblLevel = object->AddChild("level")->AddComponent<platform::UILabel>();
    bar->animPlusExp = object->AddComponent<platform::UIAnimator>();
    bar->animPlusExp->AddClip("default", 0.1f);
    bar->animPlusExp->AddClip("PlayAnim", 0.3f);
    return bar;
  }
  // Writes the field directly; the bar learns of it by being shown or by a message the test
  // announces.
  void SetExp(int32_t exp) { ProfileHelper::Instance().RawUserData()->totalExp = exp; }
};

TEST_F(LevelBarInMenuTest, FillFollowsTheExperienceWithinTheLevel) {
  LevelBarInMenu* bar = MakeBar();
  // The fill is held between 0 and 1: 900 lies below the level's start and gives 0, 999999 lies
  // far past its end and gives 1, and 1400 gives 400 / 500 = 0.8. The first pair is spelled out to
  // fix the type of the list's elements.
  for (auto [exp, fill] : {std::pair{1250, 0.5f}, {999999, 1.0f}, {900, 0.0f}, {1000, 0.0f}, {1400, 0.8f}}) {
    SetExp(exp);
    bar->gameObject().SetActive(true);  // shown: refreshes
    EXPECT_FLOAT_EQ(bar->ShownProgress(), fill) << exp;
    EXPECT_FLOAT_EQ(bar->lvProgress->value(), fill) << exp;
    // Stays 100 even for 999999, although level 101 starts at 1500: the label does not follow the
    // raw experience.
    EXPECT_EQ(bar->lblLevel->text(), "100");
    bar->gameObject().SetActive(false);
  }
}

TEST_F(LevelBarInMenuTest, FinalRowShowsEmpty) {
  auto table = std::make_shared<ConfigUserLevel>();
  // The span is 0 here, so there is nothing to divide by; the bar must read empty although 5000 is
  // well past the row's start.
  ASSERT_TRUE(table->AppendFromText("h\n100\t1000\t0\t0\t1\n"));
  GameManager::Instance().SetLevelTable(table);
  SetExp(5000);
  LevelBarInMenu* bar = MakeBar();
  bar->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(bar->ShownProgress(), 0.0f);
}

TEST_F(LevelBarInMenuTest, WithoutTheLevelsRowNothingChanges) {
  SetExp(1250);
  LevelBarInMenu* bar = MakeBar();
  bar->gameObject().SetActive(true);
  bar->gameObject().SetActive(false);
  GameManager::Instance().SetLevelTable(std::make_shared<ConfigUserLevel>());
  // With a row this would read 0.8, so a fill still at 0.5 proves that the refresh left the bar
  // alone.
  SetExp(1400);
  platform::LogCapture log;
  bar->gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(bar->lvProgress->value(), 0.5f);
  EXPECT_TRUE(log.Contains("Level table has no row for level 100; level bar unchanged"));
}

TEST_F(LevelBarInMenuTest, RefreshesOnUserDataChangedOnlyWhileShown) {
  SetExp(1250);
  LevelBarInMenu* bar = MakeBar();
  bar->gameObject().SetActive(true);
  SetExp(1400);
  MessageBus::Annouce(MessageBusType::UserDataChanged);
  StepFrames(2);
  EXPECT_FLOAT_EQ(bar->ShownProgress(), 0.8f);

  bar->gameObject().SetActive(false);
  // Would empty the bar if the message still reached it; the fill staying at 0.8 shows that it
  // does not.
  SetExp(1000);
  MessageBus::Annouce(MessageBusType::UserDataChanged);
  StepFrames(2);
  EXPECT_FLOAT_EQ(bar->ShownProgress(), 0.8f);
  EXPECT_EQ(MessageBus::Instance().HandlerCount(MessageBusType::UserDataChanged), 0u);
}

TEST_F(LevelBarInMenuTest, ExperienceGainCountsUpThenPlaysAndRefreshes) {
  SetExp(1250);
  LevelBarInMenu* bar = MakeBar();
  bar->gameObject().SetActive(true);
  SetExp(1400);
  MessageBus::Annouce(MessageBusType::ExpIncreased, int32_t{150});
  // Two short frames catch the count strictly between 0 and 150; longer ones could run it to its
  // end.
  StepFrames(2, 0.01);  // delivered; the count has begun
  EXPECT_EQ(bar->animPlusExp->currentClip(), "default");
  EXPECT_GT(bar->CountedExp(), 0);
  EXPECT_LT(bar->CountedExp(), 150);
  EXPECT_FLOAT_EQ(bar->ShownProgress(), 0.5f);  // not yet
  StepSeconds(0.6);
  EXPECT_EQ(bar->CountedExp(), 150);
  EXPECT_EQ(bar->animPlusExp->currentClip(), "PlayAnim");
  EXPECT_FLOAT_EQ(bar->ShownProgress(), 0.8f);
}

TEST_F(LevelBarInMenuTest, ZeroGainWaitsHalfASecondFirst) {
  SetExp(1250);
  LevelBarInMenu* bar = MakeBar();
  bar->gameObject().SetActive(true);
  SetExp(1400);
  MessageBus::Annouce(MessageBusType::ExpIncreased, int32_t{0});
  // Just short of the half second, so the old fill must still stand; the next wait brings the
  // total to 1.1 s.
  StepSeconds(0.4);
  EXPECT_FLOAT_EQ(bar->ShownProgress(), 0.5f);
  StepSeconds(0.7);
  EXPECT_FLOAT_EQ(bar->ShownProgress(), 0.8f);
  EXPECT_EQ(bar->animPlusExp->currentClip(), "PlayAnim");
}

}  // namespace
}  // namespace tilefall
