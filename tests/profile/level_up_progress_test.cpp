/*
 * Exercises experience gains, level-ups and the stored play and spending counters against a small
 * level table. The fixture fixes the calendar date, installs the level-up rule and the table,
 * starts the profile, and puts the record at level 100 with 10500 experience, so the sums in the
 * tests start from a known place. Results are checked in the live record, in the preferences
 * store, and in the messages and analytics events sent. Messages are queued, so a test steps
 * frames before it looks at the gains.
 */
#include "profile/level_up_progress.h"

#include <gtest/gtest.h>

#include "core/catalogue/song_data_model.h"
#include "core/levels/config_user_level.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "level_up_rule_wiring.h"
#include "profile_test_support.h"
#include "services/analytics/engine_analytics.h"

namespace tilefall {
namespace {

using platform::LogCapture;
using platform::PlayerPrefs;

class LevelUpProgressTest : public testing::ProfileWorldTest {
 protected:
  void SetUp() override {
    ProfileWorldTest::SetUp();
    CalendarDateTime::SetLocalNowSource([this] { return now; });
    InstallLevelUpRuleInProfile();
    auto table = std::make_shared<ConfigUserLevel>();
    // The rows chain: 10000 + 1000 = 11000 starts level 101, and 11000 + 1200 = 12200 starts level
    // 102. If the table does not parse, the fatal assertion ends set-up and the test body is not
    // run.
    ASSERT_TRUE(table->AppendFromText(
        "level\tEXPInTotal\tExpNeedtoNextLevel\tRewardRuby\tMultiExp\n"
        "100\t10000\t1000\t50\t1\n101\t11000\t1200\t60\t1\n102\t12200\t0\t70\t1\n"));
    GameManager::Instance().SetLevelTable(table);
    StartProfile();
    // A fresh record holds 999999 experience, far past this table, so both values are set by hand.
    // 10500 is halfway through level 100: gains below 500 stay inside the level.
    record().level = 100;
    record().totalExp = 10500;
    CountMessages(MessageBusType::ExpIncreased);
    MessageBus::Instance().Subscribe(MessageBusType::ExpIncreased, MessageHandler(this, 1, [this](const Message& m) {
                                       if (const int32_t* n = m.DataAs<int32_t>()) gains.push_back(*n);
                                     }));
  }
  UserDataModel& record() { return *ProfileHelper::Instance().RawUserData(); }
  LevelUpProgress& progress() { return LevelUpProgress::Instance(); }
  // The loop runs to the end without a break, so the last event of that name in the list wins.
  // Null means that none was found.
  const AnalyticsEvent* LastEvent(const std::string& name) const {
    const AnalyticsEvent* found = nullptr;
    for (const auto& e : EngineAnalytics::Instance().RecentEvents())
      if (e.name == name) found = &e;
    return found;
  }

  CalendarDateTime now{2025, 6, 15, 9, 30, 0};
  std::vector<int32_t> gains;
};

TEST_F(LevelUpProgressTest, AddExpScalesByTheRowAndAnnouncesTheGain) {
  SongDataModel song;
  // The factor is applied to the row's 1000: 0.2 * 1000 = 200, and 10500 + 200 = 10700 is short of
  // 11000, so the count of levels gained is 0.
  EXPECT_EQ(progress().AddExp(&song, 0.2f), 0);
  EXPECT_EQ(record().totalExp, 10700);
  StepFrames(2);
  EXPECT_EQ(gains, std::vector<int32_t>{200});
}

TEST_F(LevelUpProgressTest, AddExpAddsTheStarBonusAndTakesTheEasySongPenalty) {
  // A star progress of 50 enters the sum as 0.5, which gives 10 extra: 10500 + 200 + 10 = 10710.
  LevelUpProgress::GetSeams().runStarProgress = [] { return std::optional<int32_t>(50); };
  SongDataModel song;
  progress().AddExp(&song, 0.2f);  // 200 + ceil(0.5 * 0.02 * 1000)
  EXPECT_EQ(record().totalExp, 10710);

  // Without the star seam the penalty is seen alone: half of 200 takes 10710 to 10810, and the
  // full 100 after that ends at 10910, still below level 101.
  LevelUpProgress::GetSeams().runStarProgress = nullptr;
  song.LvToUnlock = 90;  // ten levels below: half
  progress().AddExp(&song, 0.2f);
  EXPECT_EQ(record().totalExp, 10810);
  song.LvToUnlock = 100;  // no penalty at the song's own level
  progress().AddExp(&song, 0.1f);
  EXPECT_EQ(record().totalExp, 10910);
}

TEST_F(LevelUpProgressTest, AddExpReachingTheNextLevelPaysItsDiamonds) {
  ProfileHelper& profile = ProfileHelper::Instance();
  const int32_t diamonds = profile.CurrentDiamond();
  record().totalExp = 10900;
  // 10900 + 200 = 11100 passes 11000. The reward comes from the row of the level reached, 60, not
  // from the 50 of the level left behind. A null song is accepted.
  EXPECT_EQ(progress().AddExp(nullptr, 0.2f), 1);
  EXPECT_EQ(record().level, 101);
  EXPECT_EQ(record().totalExp, 11100);
  EXPECT_EQ(profile.CurrentDiamond(), diamonds + 60);
  StepFrames(2);
  EXPECT_TRUE(gains.empty());  // past the next level's start: no gain effect
}

TEST_F(LevelUpProgressTest, AddExpWithoutTheLevelsRowWarnsAndChangesNothing) {
  GameManager::Instance().SetLevelTable(std::make_shared<ConfigUserLevel>());
  LogCapture log;
  EXPECT_EQ(progress().AddExp(nullptr, 0.2f), 0);
  EXPECT_EQ(record().totalExp, 10500);
  EXPECT_TRUE(log.Contains("Level table has no row for level 100; no experience awarded"));
  // An absent table gives the same zero as a table without the row.
  GameManager::Instance().SetLevelTable(nullptr);
  EXPECT_EQ(progress().AddExp(nullptr, 0.2f), 0);
}

TEST_F(LevelUpProgressTest, CountersSaveOnEveryChangeAndLoadBack) {
  progress().OnSongPurchased(30);
  progress().OnLivesPurchased(100);
  progress().OnContinuePurchased(5);
  progress().OnNormalSongPlayed();
  progress().OnNormalSongPlayed();
  progress().OnPremiumSongPlayed(nullptr);
  progress().OnNormalBattlePlayed();
  progress().OnFriendBattlePlayed();
  // Two normal songs, one premium song and two battles make 5 plays. No save is called here, so
  // each counter call must have stored its own change.
  EXPECT_EQ(PlayerPrefs::GetInt(LevelUpProgress::kSongsKey), 5);
  EXPECT_EQ(PlayerPrefs::GetString(LevelUpProgress::kDaysKey), "2025-06-15");

  // Dropping the instance forces the next access to build a new one, so the values below can come
  // only from the preferences.
  platform::Singleton<LevelUpProgress>::Reset();
  const LevelUpProgress& loaded = progress();
  EXPECT_EQ(loaded.songs, 5);
  EXPECT_EQ(loaded.normalSongs, 2);
  EXPECT_EQ(loaded.premiumSongs, 1);
  EXPECT_EQ(loaded.normalBattles, 1);
  EXPECT_EQ(loaded.friendBattles, 1);
  EXPECT_EQ(loaded.paid4Songs, 30);
  EXPECT_EQ(loaded.paid4Lives, 100);
  EXPECT_EQ(loaded.paid4Continue, 5);
}

TEST_F(LevelUpProgressTest, LevelUpReportsTheCountersAndDaysThenKeepsOnlyTheSpending) {
  // Stored values go in before the test first touches the instance, because they are read when it
  // is created.
  PlayerPrefs::SetString(LevelUpProgress::kDaysKey, "2025-06-10");
  PlayerPrefs::SetInt(LevelUpProgress::kSongsKey, 7);
  PlayerPrefs::SetInt(LevelUpProgress::kNormalSongsKey, 7);
  PlayerPrefs::SetInt(LevelUpProgress::kPaid4SongsKey, 90);
  progress().OnLevelUp(101);
  const AnalyticsEvent* event = LastEvent("Level_Up");
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(*event->parameters->Find("plays"), AnalyticsValue(7));
  // From 10 June to 15 June is 5 days.
  EXPECT_EQ(*event->parameters->Find("days"), AnalyticsValue(5));
  ASSERT_NE(LastEvent("Level Up - 101"), nullptr);
  EXPECT_EQ(*LastEvent("Level Up - 101")->parameters->Find("plays_normal"), AnalyticsValue(7));

  EXPECT_EQ(progress().songs, 0);
  EXPECT_EQ(progress().normalSongs, 0);
  EXPECT_EQ(progress().paid4Songs, 90);
  EXPECT_EQ(progress().lastLevelUpDate, now.Date());
  // The default of -1 tells a stored zero from a missing key.
  EXPECT_EQ(PlayerPrefs::GetInt(LevelUpProgress::kSongsKey, -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(LevelUpProgress::kPaid4SongsKey), 90);
}

TEST_F(LevelUpProgressTest, UnreadableOrFutureDatesCountAsToday) {
  PlayerPrefs::SetString(LevelUpProgress::kDaysKey, "15/06/2025");
  // The capture must exist before the next line, whose access loads the date and logs the warning.
  LogCapture log;
  EXPECT_EQ(progress().lastLevelUpDate, now.Date());
  EXPECT_TRUE(log.ContainsSubstring("is unreadable; today instead"));

  progress().lastLevelUpDate = {2025, 7, 1};  // the clock went back since
  progress().OnLevelUp(101);
  // 15 June minus 1 July would be -16 days; the report holds it at 0.
  EXPECT_EQ(*LastEvent("Level_Up")->parameters->Find("days"), AnalyticsValue(0));
}

TEST_F(LevelUpProgressTest, ProfileLevelRulesAreTheTablesRules) {
  ProfileHelper& profile = ProfileHelper::Instance();
  record().totalExp = 10900;
  // 10900 + 150 = 11050 crosses 11000, and the result lists the levels reached, here just 101.
  EXPECT_EQ(profile.AddExpForUser(150, GameManager::Instance().LevelTable()), std::vector<int32_t>{101});
  EXPECT_EQ(record().totalExp, 11050);
  {
    // The table starts at 100: no maximum, so nothing is forced.
    LogCapture log;
    EXPECT_EQ(profile.SetForceLevel(500), 101);
    EXPECT_TRUE(log.Contains("Level table has no row for level 1; level not forced"));
    EXPECT_EQ(record().totalExp, 11050);
  }
  auto table = std::make_shared<ConfigUserLevel>();
  ASSERT_TRUE(table->AppendFromText("h\n1\t0\t100\t0\t1\n2\t100\t200\t5\t1\n3\t300\t0\t10\t1\n"));
  GameManager::Instance().SetLevelTable(table);
  LogCapture log;
  // Level 2 begins at 100 in this table, so forcing the level also sets the total experience to
  // 100, down from 11050.
  EXPECT_EQ(profile.SetForceLevel(500), 2);  // maximum 3: one below it
  EXPECT_TRUE(log.Contains("MaxLevel 3"));
  EXPECT_EQ(record().level, 2);
  EXPECT_EQ(record().totalExp, 100);
  EXPECT_EQ(StoredProfile()->level, 2);  // forcing saves
}

}  // namespace
}  // namespace tilefall
