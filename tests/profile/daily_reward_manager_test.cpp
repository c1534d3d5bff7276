/*
 * Covers the daily reward streak from stored text to payout. A claim is stored as its time and day
 * index, such as "2025-06-14T20:00:00_2"; a new manager compares that date with today to decide
 * DayIndex and Claimable. Claiming pays into ProfileHelper, writes the new text and reports an
 * analytics event. Tests therefore set the stored claim and the clock first and call Fresh()
 * afterwards, since a manager does not recompute until LoadDailyReward or Reset is called.
 */
#include "profile/daily_reward_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "daily_reward_test_support.h"
#include "platform/debug.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "services/analytics/engine_analytics.h"
#include "support/case_names.h"

namespace tilefall {
namespace {

using platform::LogCapture;
using platform::PlayerPrefs;

// Expected when the stored claim is dated later than today.
constexpr const char* kHack = "[Daily discount] Hack detected. Congratulation ;). Enjoy your gift.";

// One row of the streak table: a stored claim, the clock at the next start, and what the manager
// should make of them.
struct StreakCase {
  const char* what;
  const char* stored;  // "" for none
  CalendarDateTime today;
  int32_t dayIndex;
  bool claimable;
  // Whether the message above is logged. The reward stays claimable even then; only the streak is
  // lost.
  bool hack;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StreakCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StreakCase& c, std::ostream* os) { *os << c.what; }

class DailyRewardStreak : public testing::DailyRewardWorldTest, public ::testing::WithParamInterface<StreakCase> {};

TEST_P(DailyRewardStreak, ComparesWholeCalendarDays) {
  const StreakCase& c = GetParam();
  // An empty text leaves the key absent, which is the state of a player who has never claimed.
  if (*c.stored) StoreClaim(c.stored);
  // Set before Fresh(), because the comparison with today happens when the manager is made.
  now = c.today;
  LogCapture log;
  DailyRewardManager& reward = Fresh();
  EXPECT_EQ(reward.DayIndex(), c.dayIndex);
  EXPECT_EQ(reward.Claimable(), c.claimable);
  EXPECT_EQ(log.Contains(kHack), c.hack);
}

// The gap counts calendar dates, not hours. 23:59:59 to 00:00:01 is two seconds but one day, and
// 00:00:01 to 23:59:59 the next day is almost 48 hours and still one day. A gap of one moves to
// (index + 1) % 7, so 6 wraps to 0. A gap of zero is not claimable, and a longer or negative gap
// starts again at 0.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyRewardStreak,
    ::testing::Values(
        StreakCase{"never claimed", "", {2025, 6, 15, 9}, 0, true, false},
        StreakCase{"yesterday at index 2", "2025-06-14T20:00:00_2", {2025, 6, 15, 9}, 3, true, false},
        StreakCase{"yesterday at index 6 wraps", "2025-06-14T20:00:00_6", {2025, 6, 15, 9}, 0, true, false},
        StreakCase{"two days ago", "2025-06-13T20:00:00_2", {2025, 6, 15, 9}, 0, true, false},
        StreakCase{"today already", "2025-06-15T08:00:00_4", {2025, 6, 15, 9}, 0, false, false},
        StreakCase{"late last night, early today", "2025-06-14T23:59:59_1", {2025, 6, 15, 0, 0, 1}, 2, true, false},
        StreakCase{"early yesterday, late today", "2025-06-14T00:00:01_1", {2025, 6, 15, 23, 59, 59}, 2, true, false},
        StreakCase{"31 December then 1 January", "2024-12-31T22:00:00_4", {2025, 1, 1, 8}, 5, true, false},
        StreakCase{"28 February then leap day", "2024-02-28T10:00:00_0", {2024, 2, 29, 10}, 1, true, false},
        StreakCase{"leap day then 1 March", "2024-02-29T10:00:00_5", {2024, 3, 1, 10}, 6, true, false},
        StreakCase{"same date a year later", "2024-06-15T09:00:00_3", {2025, 6, 15, 9}, 0, true, false},
        StreakCase{"same date a year earlier", "2026-06-15T09:00:00_3", {2025, 6, 15, 9}, 0, true, true},
        StreakCase{"clock set back a day", "2025-06-16T09:00:00_3", {2025, 6, 15, 9}, 0, true, true},
        StreakCase{"1 January then clock back to 31 December", "2025-01-01T09:00:00_3", {2024, 12, 31, 9}, 0, true,
                   true}),
    testing::CaseNameFrom(&StreakCase::what));

class DailyRewardTest : public testing::DailyRewardWorldTest {
 protected:
  // The loop runs to the end of the list, so the last event of that name wins. The result is null
  // when there is none, so check it before use.
  const AnalyticsEvent* LastEvent(const std::string& name) const {
    const AnalyticsEvent* found = nullptr;
    for (const auto& e : EngineAnalytics::Instance().RecentEvents())
      if (e.name == name) found = &e;
    return found;
  }
};

TEST_F(DailyRewardTest, UnreadableStoredTextsStartTheStreakAfresh) {
  // The index must lie in 0 to 6, so "_7" and "_-1" fall just outside. "_2_1" has a field too
  // many, and 30 February fails although its shape is right.
  for (const char* text : {"garbage", "2025-06-14T20:00:00", "2025-06-14T20:00:00_", "2025-06-14T20:00:00_x",
                           "2025-06-14T20:00:00_7", "2025-06-14T20:00:00_-1", "6/14/2025 8:00:00 PM_2",
                           "2025-06-14T20:00:00_2_1", "_2", "2025-02-30T20:00:00_2"}) {
    SCOPED_TRACE(text);
    StoreClaim(text);
    LogCapture log;
    DailyRewardManager& reward = Fresh();
    EXPECT_EQ(reward.DayIndex(), 0);
    EXPECT_TRUE(reward.Claimable());
    EXPECT_TRUE(log.ContainsSubstring("is unreadable; the streak starts again"));
  }
}

TEST_F(DailyRewardTest, RewardsOfTodayAndTomorrowComeFromTheTables) {
  StoreClaim("2025-06-14T20:00:00_2");
  DailyRewardManager& reward = Fresh();
  // Yesterday's index 2 makes today index 3, and tomorrow's figures come from index 4.
  EXPECT_EQ(reward.DiamondsToday(), 80);
  EXPECT_EQ(reward.LivesToday(), 3);
  EXPECT_EQ(reward.DiamondsTomorrow(), 100);
  EXPECT_EQ(reward.LivesTomorrow(), 3);

  StoreClaim("2025-06-14T20:00:00_6");
  // Fresh() replaces the singleton, so references from earlier calls must not be used after this.
  DailyRewardManager& wrapped = Fresh();
  EXPECT_EQ(wrapped.DiamondsToday(), 20);
  EXPECT_EQ(wrapped.LivesToday(), 0);

  StoreClaim("2025-06-14T20:00:00_5");  // the last step: nothing tomorrow
  DailyRewardManager& last = Fresh();
  EXPECT_EQ(last.DayIndex(), 6);
  EXPECT_EQ(last.DiamondsToday(), 140);
  EXPECT_EQ(last.LivesToday(), 5);
  EXPECT_EQ(last.DiamondsTomorrow(), 0);
  EXPECT_EQ(last.LivesTomorrow(), 0);

  // Short tables give zero past their end.
  GameManager::Instance().GameConfigs().dailyrewardDiamonds = {5, 6};
  GameManager::Instance().GameConfigs().dailyrewardLives = {};
  StoreClaim("2025-06-14T20:00:00_0");
  DailyRewardManager& shortTables = Fresh();
  // Yesterday's index 0 makes today index 1, the last entry of the two. Tomorrow's index 2 is past
  // the end.
  EXPECT_EQ(shortTables.DiamondsToday(), 6);
  EXPECT_EQ(shortTables.LivesToday(), 0);
  EXPECT_EQ(shortTables.DiamondsTomorrow(), 0);
}

TEST_F(DailyRewardTest, ClaimGivesTheRewardOnceStoresTheDayAndReportsIt) {
  StoreClaim("2025-06-14T20:00:00_2");
  DailyRewardManager& reward = Fresh();
  ProfileHelper& profile = ProfileHelper::Instance();
  // The balances are read before the claim so that the test depends on the amounts added, not on
  // what a new profile starts with.
  const int32_t diamonds = profile.CurrentDiamond(), lives = profile.CurrentLife();
  reward.ClaimToday();
  EXPECT_EQ(profile.CurrentDiamond(), diamonds + 80);
  EXPECT_EQ(profile.CurrentLife(), lives + 3);
  EXPECT_FALSE(reward.Claimable());
  // The stored index is that of the day just claimed, not of the next one; the step forward is
  // made when the text is read.
  EXPECT_EQ(StoredClaim(), "2025-06-15T09:30:00_3");
  const AnalyticsEvent* event = LastEvent("Daily reward");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(*event->parameters->Find("Day"), AnalyticsValue("2025-06-15T09:30:00_3"));

  // Once the day is claimed, neither kind of claim pays again.
  reward.ClaimToday();
  reward.ClaimX2Today();
  EXPECT_EQ(profile.CurrentDiamond(), diamonds + 80);
  EXPECT_EQ(profile.CurrentLife(), lives + 3);
}

TEST_F(DailyRewardTest, DoubleClaimDoublesDiamondsOnly) {
  StoreClaim("2025-06-14T20:00:00_2");
  DailyRewardManager& reward = Fresh();
  ProfileHelper& profile = ProfileHelper::Instance();
  const int32_t diamonds = profile.CurrentDiamond(), lives = profile.CurrentLife();
  reward.ClaimX2Today();
  EXPECT_EQ(profile.CurrentDiamond(), diamonds + 160);
  EXPECT_EQ(profile.CurrentLife(), lives + 3);
}

TEST_F(DailyRewardTest, AClaimNearTheInt32MaximumStopsThere) {
  StoreClaim("2025-06-14T20:00:00_2");
  DailyRewardManager& reward = Fresh();
  ProfileHelper& profile = ProfileHelper::Instance();
  // Ten below the maximum, so adding the doubled 160 would overflow without the limit.
  profile.SetCurrentDiamond(std::numeric_limits<int32_t>::max() - 10);
  reward.ClaimX2Today();
  EXPECT_EQ(profile.CurrentDiamond(), std::numeric_limits<int32_t>::max());
}

TEST_F(DailyRewardTest, AWeekOfDailyClaimsWalksTheStreakAcrossTheNewYear) {
  now = {2024, 12, 28, 12};
  int32_t expected = 0;
  // Nine days run from 28 December to 5 January, giving indexes 0 to 6, then 0 and 1, so both the
  // new year and the wrap are crossed.
  for (int day = 0; day < 9; ++day) {
    SCOPED_TRACE(now.ToText());
    DailyRewardManager& reward = Fresh();  // each day a new start
    EXPECT_TRUE(reward.Claimable());
    EXPECT_EQ(reward.DayIndex(), expected);
    reward.ClaimToday();
    // This replaces the manager that reward refers to, so the new one knows of the claim only from
    // storage.
    EXPECT_FALSE(Fresh().Claimable());  // a second start the same day
    expected = (expected + 1) % 7;
    now = now.AddDays(1);
  }
}

TEST_F(DailyRewardTest, ReturnFromTheBackgroundOnALaterDayRecomputes) {
  DailyRewardManager& reward = Fresh();
  reward.ClaimToday();
  EXPECT_FALSE(reward.Claimable());
  now = now.AddDays(1);
  // Uses the same manager without Fresh(): the call alone has to notice the new date.
  reward.LoadDailyReward();
  EXPECT_TRUE(reward.Claimable());
  EXPECT_EQ(reward.DayIndex(), 1);
  EXPECT_EQ(reward.DiamondsToday(), 40);
}

TEST_F(DailyRewardTest, ResetForgetsTheStreak) {
  StoreClaim("2025-06-15T08:00:00_4");
  DailyRewardManager& reward = Fresh();
  ASSERT_FALSE(reward.Claimable());
  // Removing the stored claim makes the day claimable again even though it was claimed at 08:00.
  reward.Reset();
  EXPECT_TRUE(reward.Claimable());
  EXPECT_EQ(reward.DayIndex(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey(DailyRewardManager::KEY_DAILY_REWARD));
}

TEST_F(DailyRewardTest, FirstLaunchIsKeptWhenPlausibleAndReplacedOtherwise) {
  DailyRewardManager& first = Fresh();
  EXPECT_EQ(first.FirstLaunchTime(), now);
  EXPECT_EQ(PlayerPrefs::GetString(DailyRewardManager::FIRST_LAUNCH_TIME), "2025-06-15T09:30:00");
  now = now.AddDays(3);
  EXPECT_EQ(Fresh().FirstLaunchTime(), (CalendarDateTime{2025, 6, 15, 9, 30, 0}));

  // A readable date from 2016 is rejected just like text that is no date, and now is written in
  // its place.
  for (const char* stored : {"2016-12-31T23:00:00", "not a date"}) {
    PlayerPrefs::SetString(DailyRewardManager::FIRST_LAUNCH_TIME, stored);
    EXPECT_EQ(Fresh().FirstLaunchTime(), now) << stored;
    EXPECT_EQ(PlayerPrefs::GetString(DailyRewardManager::FIRST_LAUNCH_TIME), now.ToText());
  }
}

TEST_F(DailyRewardTest, CheckTodayOpensThePopupOnlyWhenClaimable) {
  SceneManager::Instance().OpenScene(Scenes::Music_);
  // A bare scene with a ScreenController stands in for the real popup, so that opening it by name
  // works here.
  platform::SceneRegistry::Instance().Register(GetSceneName(Scenes::Reward_), [](platform::Scene& s) {
    s.CreateObject("Reward_")->AddComponent<platform::ScreenController>();
  });
  StoreClaim("2025-06-15T08:00:00_4");
  // Today is already claimed, so the popup must stay shut.
  Fresh().CheckToday();
  EXPECT_FALSE(platform::ScreenStackManager::Instance().IsOpen("Reward_"));

  DailyRewardManager& reward = Fresh();
  reward.Reset();
  reward.CheckOffersToday();
  reward.CheckToday();  // already open: not a second one
  EXPECT_EQ(platform::ScreenStackManager::Instance().StackNames(), (std::vector<std::string>{"Music_", "Reward_"}));

  reward.SetIsFirstTime(true);
  // Closes the popup so that finding it open below can only be the work of CheckFirstReward.
  platform::ScreenStackManager::Instance().CloseTop(false);
  reward.CheckFirstReward();
  EXPECT_FALSE(reward.IsFirstTime());
  EXPECT_TRUE(platform::ScreenStackManager::Instance().IsOpen("Reward_"));
  reward.CheckFirstReward();  // only the first time
  reward.Init();
  EXPECT_TRUE(reward.IsInitialized());
}

}  // namespace
}  // namespace tilefall
