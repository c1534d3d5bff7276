/*
 * Checks how DailyRewardManager restores, times and restarts the free song of the day. The stored
 * text joins a start time, a song id and a length in seconds with underscores. Tests write it to
 * PlayerPrefs first and then call Fresh(), which builds a new manager to read it, as at the next
 * start. Time is the fixture's now field, which begins at 9:30 and moves only when a test moves
 * it. Where no song results, the log line tells which reason applied.
 */
#include <gtest/gtest.h>

#include "daily_reward_test_support.h"
#include "platform/debug.h"

namespace tilefall {
namespace {

using platform::LogCapture;
using platform::PlayerPrefs;

class FreeSongTest : public testing::DailyRewardWorldTest {
 protected:
  void StoreFreeSong(const std::string& text) {
    PlayerPrefs::SetString(DailyRewardManager::FREE_SONG_LIMITED_TIME, text);
  }
};

TEST_F(FreeSongTest, TodaysStoredFreeSongRunsForItsLength) {
  StoreFreeSong("2025-06-15T09:00:00_moonlight_3600");
  DailyRewardManager& reward = Fresh();
  ASSERT_NE(reward.FreeSongLimitedTime(), nullptr);
  EXPECT_EQ(reward.FreeSongLimitedTime()->storeID, "moonlight");
  // Compares pointers: the manager hands out the catalogue's own song object, moonlight being
  // second in the fixture's list.
  EXPECT_EQ(reward.FreeSongLimitedTime(), GameManager::Instance().StoreData()->listPremiumSongs[1]);
  EXPECT_EQ(reward.FreeSongMaxSeconds(), 3600);
  EXPECT_EQ(reward.FreeSongSecondsRemaining(), 1800);  // 30 minutes in
  // The song runs from 9:00 to 10:00, so this lands on 10:00:01, one second past its end.
  now = now.AddSeconds(1801);
  EXPECT_EQ(reward.FreeSongSecondsRemaining(), -1);
}

TEST_F(FreeSongTest, LengthFallsBackToTheConfiguredHours) {
  // A length that is absent, zero or negative still leaves a valid free song, with the configured
  // 2 hours as its length. A length that is not a number voids the whole entry, as the next test
  // shows.
  for (const char* text : {"2025-06-15T09:00:00_moonlight", "2025-06-15T09:00:00_moonlight_0",
                           "2025-06-15T09:00:00_moonlight_-5"}) {
    StoreFreeSong(text);
    EXPECT_EQ(Fresh().FreeSongMaxSeconds(), 2 * 3600) << text;
  }
}

TEST_F(FreeSongTest, NoFreeSongAndWhy) {
  struct Case {
    const char* stored;  // nullptr: none stored
    const char* log;
  };
  // Text that can't be parsed counts as none stored. A start on another day is told apart from
  // that, and the entry a year back shows that the year counts as well as month and day. "twinkle"
  // parses well but is not in the catalogue.
  for (const Case& c : {Case{nullptr, "[Free song] First free song"},
                        Case{"2025-06-15T09:00:00", "[Free song] First free song"},
                        Case{"2025-06-14T23:00:00_moonlight_3600", "[Free song] A new day has come with another free song"},
                        Case{"2024-06-15T09:00:00_moonlight_3600", "[Free song] A new day has come with another free song"},
                        Case{"6/15/2025 9:00:00 AM_moonlight_3600", "[Free song] First free song"},
                        Case{"2025-06-15T09:00:00_moonlight_long", "[Free song] First free song"},
                        Case{"2025-06-15T09:00:00_twinkle_3600", "[Free song] Song \"twinkle\" is not a premium song"}}) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    // The case with nothing stored has to stay first: each stored text remains for the following
    // rounds until the next one overwrites it.
    if (c.stored) StoreFreeSong(c.stored);
    LogCapture log;
    DailyRewardManager& reward = Fresh();
    EXPECT_EQ(reward.FreeSongLimitedTime(), nullptr);
    EXPECT_TRUE(log.Contains(c.log));
  }
}

TEST_F(FreeSongTest, ABoughtSongIsNoFreeSong) {
  // The stored text is the one that gives a running song in the first test, so the purchase alone
  // makes the difference.
  ProfileHelper::Instance().MutableListBoughtSongs()->push_back("moonlight");
  StoreFreeSong("2025-06-15T09:00:00_moonlight_3600");
  LogCapture log;
  EXPECT_EQ(Fresh().FreeSongLimitedTime(), nullptr);
  EXPECT_TRUE(log.Contains("[Free song] Free song today already bought"));
}

TEST_F(FreeSongTest, WithoutStoreDataThereIsNoFreeSong) {
  StoreFreeSong("2025-06-15T09:00:00_moonlight_3600");
  GameManager::Instance().SetStoreData(nullptr);
  LogCapture log;
  DailyRewardManager& reward = Fresh();
  EXPECT_EQ(reward.FreeSongLimitedTime(), nullptr);
  EXPECT_TRUE(log.Contains("[Free song] Something went wrong"));
  // A reset can't start a song either while there is no catalogue to find it in.
  reward.ResetFreeSongLimitedTime();
  EXPECT_TRUE(log.Contains("Something went wrong"));
  EXPECT_EQ(reward.FreeSongLimitedTime(), nullptr);
}

TEST_F(FreeSongTest, ResetStartsTheConfiguredSongAndKeepsARunningOne) {
  DailyRewardManager& reward = Fresh();
  ASSERT_EQ(reward.FreeSongLimitedTime(), nullptr);
  reward.ResetFreeSongLimitedTime();
  ASSERT_NE(reward.FreeSongLimitedTime(), nullptr);
  EXPECT_EQ(reward.FreeSongLimitedTime()->storeID, "christmas");
  EXPECT_EQ(reward.FreeSongMaxSeconds(), 7200);
  // The start is the current time and the length is written out in seconds, 2 hours being 7200, so
  // a later manager can restore the song from this text.
  EXPECT_EQ(PlayerPrefs::GetString(DailyRewardManager::FREE_SONG_LIMITED_TIME), "2025-06-15T09:30:00_christmas_7200");

  // Running: kept, start unchanged.
  GameManager::Instance().GameConfigs().freeSongId = "bolero";
  now = now.AddSeconds(600);
  // The configured song is now bolero, but christmas is still running and stays. The 6600 seconds
  // left, 7200 less the 600 passed, show that its start did not move.
  reward.ResetFreeSongLimitedTime();
  EXPECT_EQ(reward.FreeSongLimitedTime()->storeID, "christmas");
  EXPECT_EQ(reward.FreeSongSecondsRemaining(), 6600);

  // Over: the configured song starts again now.
  now = now.AddSeconds(7200);
  // It is now 7800 seconds since christmas began, past its 7200, so this reset takes the
  // configured song with a full length.
  reward.ResetFreeSongLimitedTime();
  EXPECT_EQ(reward.FreeSongLimitedTime()->storeID, "bolero");
  EXPECT_EQ(reward.FreeSongSecondsRemaining(), 7200);

  // And the next start the same day finds it again.
  EXPECT_EQ(Fresh().FreeSongLimitedTime()->storeID, "bolero");
}

TEST_F(FreeSongTest, IdentifiersWithUnderscoresRoundTrip) {
  // The id contains the separator itself. In a text ending in "_bolero_live_7200", taking just the
  // piece after the time would give "bolero", which no longer matches a song.
  GameManager::Instance().StoreData()->listPremiumSongs[2]->storeID = "bolero_live";
  GameManager::Instance().GameConfigs().freeSongId = "bolero_live";
  // The first manager writes the text and the second, made on the next line, has to read it back.
  Fresh().ResetFreeSongLimitedTime();
  auto song = Fresh().FreeSongLimitedTime();
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->storeID, "bolero_live");
}

}  // namespace
}  // namespace tilefall
