#include "profile/lives_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include <vector>

#include "core/time_helpers.h"
#include "profile_test_support.h"

namespace tilefall {
namespace {

constexpr int32_t kNow = 1'700'000'000;

class LivesManagerTest : public testing::ProfileWorldTest {
 protected:
  void SetUp() override {
    ProfileWorldTest::SetUp();
    // The wall clock follows the manual clock from a fixed start, plus any jump.
    SetSecondsSinceEpochSource(
        [this] { return kNow + jump + static_cast<int32_t>(engine().Time().realtimeSinceStartup + 1e-6); });
    StartProfile();
    MessageBus::Instance().Subscribe(MessageBusType::TimeLifeCountDown,
                                     MessageHandler(this, 1, [this](const Message& m) {
                                       const int32_t* seconds = m.DataAs<int32_t>();
                                       countdowns.push_back(seconds ? *seconds : -1);
                                     }));
  }
  ProfileHelper& profile() { return ProfileHelper::Instance(); }
  LivesManager& lives() { return LivesManager::Instance(); }
  // Lives and a countdown start `ago` seconds back, then start-up's Initialize.
  void Start(int32_t life, double ago) {
    profile().SetCurrentLife(life);
    profile().SetLastLifeCountdownUnixTimeStamp(SecondsSinceEpoch() - ago);
    lives().Initialize();
  }
  void ComeBackAfter(int32_t seconds) {
    engine().SetApplicationPaused(true);
    jump += seconds;  // no frames run in the background
    engine().SetApplicationPaused(false);
  }

  int32_t jump = 0;
  std::vector<int32_t> countdowns;
};

TEST_F(LivesManagerTest, CatchUpGrantsTheLivesDueAndContinuesTheRunningInterval) {
  Start(10, 1000);
  EXPECT_EQ(profile().CurrentLife(), 13);
  EXPECT_TRUE(lives().IsCountingDown());
  EXPECT_EQ(lives().SecondsRemaining(), 200);
  EXPECT_DOUBLE_EQ(profile().LastLifeCountdownUnixTimeStamp(), SecondsSinceEpoch() - 100.0);

  ComeBackAfter(10);
  EXPECT_EQ(profile().CurrentLife(), 13);
  EXPECT_EQ(lives().SecondsRemaining(), 190);
  EXPECT_DOUBLE_EQ(profile().LastLifeCountdownUnixTimeStamp(), SecondsSinceEpoch() - 110.0);
}

TEST_F(LivesManagerTest, CatchUpStopsAtTheMaximumAndKeepsLivesAboveIt) {
  Start(18, 3000);  // ten lives due, two fit
  EXPECT_EQ(profile().CurrentLife(), 20);
  EXPECT_FALSE(lives().IsCountingDown());

  profile().SetCurrentLife(25);  // from rewards
  ComeBackAfter(5000);
  EXPECT_EQ(profile().CurrentLife(), 25);
  EXPECT_FALSE(lives().IsCountingDown());
  StepFrames(2);
  ASSERT_FALSE(countdowns.empty());
  EXPECT_EQ(countdowns.back(), 0);
}

// A damaged start far in the past (beyond int64 seconds, or infinitely far) is
// still a catch-up: every life is refilled.
TEST_F(LivesManagerTest, AStartFarInThePastRefillsEveryLife) {
  for (const double ago : {1e300, std::numeric_limits<double>::infinity()}) {
    Start(3, ago);
    EXPECT_EQ(profile().CurrentLife(), profile().MaxLife()) << ago;
    EXPECT_FALSE(lives().IsCountingDown()) << ago;
  }
}

TEST_F(LivesManagerTest, FreshProfileAtTheMaximumAnnouncesZero) {
  // A fresh profile never counted down: its start is 0, decades back.
  lives().Initialize();
  EXPECT_EQ(profile().CurrentLife(), 20);
  EXPECT_FALSE(lives().IsCountingDown());
  StepFrames(2);
  EXPECT_EQ(countdowns, std::vector<int32_t>{0});
}

TEST_F(LivesManagerTest, FreshProfileBelowTheMaximumFillsUp) {
  profile().SetCurrentLife(3);
  lives().Initialize();  // start 0: far more than enough lives due
  EXPECT_EQ(profile().CurrentLife(), 20);
}

TEST_F(LivesManagerTest, StartInTheFutureCountsAsNothingElapsed) {
  Start(5, -600);  // the clock was set back
  EXPECT_EQ(profile().CurrentLife(), 5);
  EXPECT_EQ(lives().SecondsRemaining(), 300);
  EXPECT_DOUBLE_EQ(profile().LastLifeCountdownUnixTimeStamp(), SecondsSinceEpoch());
}

TEST_F(LivesManagerTest, CountsDownOncePerSecondAndGainsALifeAtZero) {
  Start(19, 297);  // three seconds to go
  ASSERT_EQ(lives().SecondsRemaining(), 3);
  countdowns.clear();
  StepSeconds(1.0);
  EXPECT_EQ(lives().SecondsRemaining(), 2);
  StepSeconds(2.0);
  EXPECT_EQ(profile().CurrentLife(), 20);
  EXPECT_FALSE(lives().IsCountingDown());
  StepFrames(2);  // deliver the last announcement
  EXPECT_EQ(countdowns, (std::vector<int32_t>{2, 1, 0}));
  StepSeconds(3.0);  // full: nothing more
  EXPECT_EQ(profile().CurrentLife(), 20);
  EXPECT_EQ(countdowns.size(), 3u);
}

TEST_F(LivesManagerTest, ALifeGainedBelowTheMaximumStartsTheNextFullInterval) {
  Start(17, 299);
  StepSeconds(1.0);
  EXPECT_EQ(profile().CurrentLife(), 18);
  StepFrames(2);  // LifeChanged is delivered: the next interval starts now
  EXPECT_TRUE(lives().IsCountingDown());
  EXPECT_EQ(lives().SecondsRemaining(), 300);
  EXPECT_DOUBLE_EQ(profile().LastLifeCountdownUnixTimeStamp(), static_cast<double>(SecondsSinceEpoch()));
  StepSeconds(300.0, 0.25);
  EXPECT_EQ(profile().CurrentLife(), 19);
}

TEST_F(LivesManagerTest, LivesGainedWhileCountingLeaveTheCountdownAlone) {
  Start(10, 100);
  lives().IncreaseLife(5);
  StepFrames(2);
  EXPECT_EQ(profile().CurrentLife(), 15);
  EXPECT_EQ(lives().SecondsRemaining(), 200);
}

TEST_F(LivesManagerTest, ARestartedCountdownReplacesTheOlderOne) {
  Start(10, 0);
  lives().StartCountDown(50);
  lives().StartCountDown(40);
  StepSeconds(1.0);
  EXPECT_EQ(lives().SecondsRemaining(), 39);  // one step per second, not one per routine started
  EXPECT_DOUBLE_EQ(profile().LastLifeCountdownUnixTimeStamp(), SecondsSinceEpoch() - 1 - 260.0);
}

TEST_F(LivesManagerTest, SecondsPerLifeBelowOneIsRepairedTo300) {
  GameManager::Instance().GameConfigs().secondsPerLife = 0;
  Start(10, 650);
  EXPECT_EQ(GameManager::Instance().GameConfigs().secondsPerLife, 300);
  EXPECT_EQ(profile().CurrentLife(), 12);
  EXPECT_EQ(lives().SecondsRemaining(), 250);
}

TEST_F(LivesManagerTest, LivesAreNeverSpentAndAddUpWithoutBound) {
  Start(0, 0);
  EXPECT_FALSE(lives().CanPlaySong());
  lives().SetNextPlayFree();
  EXPECT_TRUE(lives().IsNextPlayFree());
  EXPECT_TRUE(lives().CanPlaySong());
  lives().ReduceLife();
  EXPECT_FALSE(lives().IsNextPlayFree());
  EXPECT_EQ(lives().CurrentLife(), 0);
  lives().IncreaseLife(50, false);
  lives().IncreaseLife(5, true);
  EXPECT_EQ(lives().CurrentLife(), 55);
  EXPECT_TRUE(lives().CanPlaySong());
  EXPECT_EQ(lives().MaxLife(), 20);
}

}  // namespace
}  // namespace tilefall
