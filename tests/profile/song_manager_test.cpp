/*
 * Exercises buying, trying, favouriting and playing songs through the SongManager singleton, with
 * its seams replaced by counters. The sign of a song's price steers TryToBuy: a positive price is
 * paid in diamonds from the profile, a negative one is earned by watching a video. Bought and
 * favourite songs are checked in the profile file, while premium plays, the rating and the first
 * song are checked in PlayerPrefs. Tests that buy must call StartProfile first, and stored
 * preferences must be written before the manager is first asked for.
 */
#include "profile/song_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include <any>

#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "profile_test_support.h"
#include "services/ads/ad_helper.h"
#include "services/ads/ads_vorlisk.h"
#include "services/analytics/engine_analytics.h"
#include "services/ads/scripted_ad_network.h"
#include "support/case_names.h"

namespace tilefall {
namespace {

using platform::LogCapture;
using platform::PlayerPrefs;
using SongPtr = SongManager::SongPtr;

// A price of 20 costs 20 diamonds, 0 makes the song free, and -2 offers two plays for a watched
// video. Each call makes a new object, so comparing pointers tells two songs apart even when their
// ids are equal.
SongPtr MakeSong(const std::string& id, int32_t price, int32_t level = 0) {
  auto song = std::make_shared<SongDataModel>();
  song->storeID = id;
  song->name = "Song " + id;
  song->pricePrimary = price;
  song->LvToUnlock = level;
  return song;
}

class SongManagerTest : public testing::ProfileWorldTest {
 protected:
  void SetUp() override {
    ProfileWorldTest::SetUp();
    SongManager::Seams& seams = SongManager::GetSeams();
    // The play test below opens the gameplay scene while this answers false, so false is the
    // answer that lets a play go ahead.
    seams.canPlaySong = [this] {
      ++playChecks;
      return false;  // lives never stop a play
    };
    seams.setNextPlayFree = [this] { ++freePlays; };
    seams.onSongPurchased = [this](int32_t price) { purchases.push_back(price); };
  }

  // The first call makes the manager, which loads its stored state at that moment. A call from
  // SetUp would therefore come too early for the tests that write PlayerPrefs first.
  SongManager& Manager() { return SongManager::Instance(); }

  // The ad manager on the scripted network, as start-up wires it.
  std::shared_ptr<ScriptedAdNetwork> StartAds() {
    // Handed back to the test, which can then script the next video's outcome and count the shows.
    auto network = std::make_shared<ScriptedAdNetwork>();
    AdHelper* ads = AdHelper::CreateManager();
    AdHelper::GetSeams().currentScene = [] { return Scenes::Music_; };
    ads->Initialize();
    AdsVorlisk::Instance().SetAdNetwork(network);
    engine().Step(0.5);
    return network;
  }

  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& e : EngineAnalytics::Instance().RecentEvents())
      if (e.name == name) ++n;
    return n;
  }

  int playChecks = 0;
  int freePlays = 0;
  std::vector<int32_t> purchases;
};

TEST_F(SongManagerTest, BuyingWithExactlyEnoughDiamondsLeavesNothing) {
  ProfileHelper& profile = StartProfile();
  // A new profile holds 20 diamonds, so this price takes the balance to exactly 0.
  auto song = MakeSong("moon", 20);
  int unlocked = 0;
  EXPECT_TRUE(Manager().TryToBuy(song, "SongList", [&] { ++unlocked; }));
  EXPECT_EQ(profile.CurrentDiamond(), 0);
  EXPECT_TRUE(Manager().IsBought("moon"));
  EXPECT_TRUE(Manager().IsBought(song));
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(freePlays, 1);
  EXPECT_EQ(purchases, (std::vector<int32_t>{20}));
  EXPECT_EQ(Events("Buy Premium Song Clicked"), 1);
  EXPECT_EQ(Events("Buy Ingame Item"), 1);
  EXPECT_EQ(Events("Premium song purchase"), 1);
  // Read back from the encrypted file rather than from memory, so this shows that the purchase was
  // really written.
  auto stored = StoredProfile();  // the balance change saved the bought song with it
  EXPECT_EQ(stored->diamond, 0);
  EXPECT_EQ(stored->listBoughtSongs, (std::vector<std::string>{"moon"}));
}

TEST_F(SongManagerTest, OneDiamondShortBuysNothing) {
  ProfileHelper& profile = StartProfile();
  int unlocked = 0;
  // The price is 21 against a balance of 20, so the purchase fails as a whole: no diamonds are
  // taken, and neither the callback nor the purchase seam runs.
  EXPECT_FALSE(Manager().TryToBuy(MakeSong("moon", 21), "SongList", [&] { ++unlocked; }));
  EXPECT_EQ(profile.CurrentDiamond(), 20);
  EXPECT_FALSE(Manager().IsBought("moon"));
  EXPECT_EQ(unlocked, 0);
  EXPECT_TRUE(purchases.empty());
  // A null song counts as not bought.
  EXPECT_FALSE(Manager().IsBought(SongPtr()));
}

TEST_F(SongManagerTest, BuyingBeforeTheProfileIsLoadedIsRefused) {
  LogCapture log;
  // The price is 0, so a lack of diamonds cannot be what causes the refusal; StartProfile was not
  // called.
  EXPECT_FALSE(Manager().TryToBuy(MakeSong("free", 0), "SongList"));
  EXPECT_TRUE(log.Contains("SongManager: cannot buy a song before the profile is loaded"));
}

TEST_F(SongManagerTest, AWatchedVideoGrantsThePlaysOfTheNegativePrice) {
  StartProfile();
  auto network = StartAds();
  auto song = MakeSong("dawn", -2);
  int unlocked = 0;
  // The result is false although the video pays out, because the song is only lent for some plays
  // and not bought. Success reaches the caller through the callback, which has already run when
  // TryToBuy returns here.
  EXPECT_FALSE(Manager().TryToBuy(song, "SongList", [&] { ++unlocked; }));
  EXPECT_EQ(network->RewardedShows(), 1);
  EXPECT_EQ(Manager().PlayTimesRemaining(song), 2);
  EXPECT_EQ(Manager().TotalPremiumTries(), 2);
  EXPECT_EQ(unlocked, 1);
  EXPECT_EQ(freePlays, 1);
  EXPECT_FALSE(Manager().IsBought(song));
  EXPECT_TRUE(AdHelper::Instance()->SkipNextInterstitial());
  EXPECT_EQ(PlayerPrefs::GetString(SongManager::kUnlockedPremiumSongsKey), "dawn 2 ");
  EXPECT_EQ(ProfileHelper::Instance().CurrentDiamond(), 20);  // a custom reward pays no diamonds
}

// The lowest price grants the most plays int32 holds; a second video adds none
// past it, and the total stays there too.
TEST_F(SongManagerTest, ThePlaysOfTheLowestPriceSaturate) {
  StartProfile();
  StartAds();
  // Negating -2147483648 gives 2147483648, one more than int32 holds, so the first video grants
  // 2147483647 plays. The second video must leave both the song's plays and the total at that
  // value instead of wrapping to a negative number.
  auto song = MakeSong("dawn", std::numeric_limits<int32_t>::min());
  Manager().TryToBuy(song, "SongList");
  StepFrames(5);
  Manager().TryToBuy(song, "SongList");
  StepFrames(5);
  EXPECT_EQ(Manager().PlayTimesRemaining(song), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Manager().TotalPremiumTries(), std::numeric_limits<int32_t>::max());
}

TEST_F(SongManagerTest, AVideoClosedEarlyGrantsNothing) {
  StartProfile();
  auto network = StartAds();
  // Must be set before TryToBuy, which shows the video during the call.
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::ClosedWithoutReward);
  auto song = MakeSong("dawn", -2);
  int unlocked = 0;
  EXPECT_FALSE(Manager().TryToBuy(song, "SongList", [&] { ++unlocked; }));
  // Gives a late reward the chance to arrive, so the zeros below also cover the frames after the
  // video closed.
  StepFrames(5);
  EXPECT_EQ(Manager().PlayTimesRemaining(song), 0);
  EXPECT_EQ(unlocked, 0);
  EXPECT_EQ(freePlays, 0);
}

TEST_F(SongManagerTest, TheThirdFavouriteOfAnUnratedAppAsksForARating) {
  ProfileHelper& profile = StartProfile();
  auto a = MakeSong("a", 0), b = MakeSong("b", 0), c = MakeSong("c", 0), d = MakeSong("d", 0);
  Manager().SetFavorite(a, true);
  Manager().SetFavorite(b, true);
  EXPECT_TRUE(opened.empty());
  Manager().SetFavorite(b, true);  // already a favourite: nothing
  EXPECT_EQ(profile.ListFavoriteSongs().size(), 2u);
  Manager().SetFavorite(c, true);
  EXPECT_EQ(opened, (std::vector<std::string>{"Rate1"}));
  EXPECT_TRUE(Manager().IsFavorite(c));
  EXPECT_EQ(StoredProfile()->listFavoriteSongs, (std::vector<std::string>{"a", "b", "c"}));  // saved at once

  Manager().SetFavorite(a, false);  // removing never asks
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(StoredProfile()->listFavoriteSongs, (std::vector<std::string>{"b", "c"}));
  // Removing a song that is no longer in the list changes nothing, so the next line brings the
  // list from two back to three.
  Manager().SetFavorite(a, false);
  Manager().SetFavorite(a, true);  // back at three: asks again while unrated
  EXPECT_EQ(opened.size(), 2u);

  // The rating is stored in PlayerPrefs, and once it is there the fourth favourite opens no popup.
  Manager().SetGameRating(4);
  Manager().SetFavorite(d, true);
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_EQ(PlayerPrefs::GetInt(SongManager::kGameRatingKey), 4);
}

TEST_F(SongManagerTest, PlayingOpensTheGameplaySceneOnceWhileLoading) {
  StartProfile();
  auto song = MakeSong("moon", 0);
  Manager().TryToPlay(song, "SongList");
  EXPECT_TRUE(Manager().LoadingSong);
  EXPECT_EQ(SceneManager::Instance().CurrentScene(), Scenes::OnManager);
  EXPECT_EQ(requestedSong, song);
  EXPECT_EQ(opened, (std::vector<std::string>{"OnManager"}));
  EXPECT_EQ(Events("Single Play Clicked"), 1);

  Manager().TryToPlay(MakeSong("other", 0), "SongList");  // a second tap while loading
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(requestedSong, song);
  EXPECT_EQ(Events("Single Play Clicked"), 1);
  EXPECT_EQ(playChecks, 2);  // asked both times, stopped neither

  // The manager leaves this flag set after opening the scene, and until it is cleared further taps
  // are dropped without an event. Clearing it by hand stands for the end of loading.
  Manager().LoadingSong = false;
  Manager().TryToPlay(song, "Finish");
  EXPECT_EQ(opened.size(), 2u);
}

// One stored text with the pairs it should give, the sum of their plays, and whether parsing
// should log at least one warning.
struct PremiumTextCase {
  const char* text;
  PremiumPlays expected;
  int32_t total;
  bool warns;
};

class PremiumPlayTextTest : public ::testing::TestWithParam<PremiumTextCase> {};

TEST_P(PremiumPlayTextTest, ParsesPairsAndSkipsBadOnes) {
  const auto& c = GetParam();
  LogCapture log;
  // Starts at a value other than 0, so the empty text shows that the parser sets the total itself.
  int32_t total = -1;
  EXPECT_EQ(SongManager::ParsePremiumPlays(c.text, total), c.expected) << c.text;
  EXPECT_EQ(total, c.total) << c.text;
  bool warned = false;
  // The comparison binds tighter than the assignment, so a single warning among the lines is
  // enough; their number is not checked.
  for (const auto& line : log.Lines()) warned |= line.level == platform::LogLevel::Warning;
  EXPECT_EQ(warned, c.warns) << c.text;
}

// A bad pair is dropped with a warning and parsing goes on: "a x b 1 " still yields b with 1. A
// repeated id adds up, so "a 2 a 3 " gives 5, and negative counts are accepted. The total is
// clamped apart from the entries: with 2147483647 for a and 5 for b, b keeps its 5 while the total
// stays at 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, PremiumPlayTextTest,
    ::testing::Values(PremiumTextCase{"", {}, 0, false},
                      PremiumTextCase{"a 2 b 1 ", {{"a", 2}, {"b", 1}}, 3, false},
                      PremiumTextCase{"a 2 b 1", {{"a", 2}, {"b", 1}}, 3, false},
                      PremiumTextCase{"a x b 1 ", {{"b", 1}}, 1, true},
                      PremiumTextCase{"a 2 b", {{"a", 2}}, 2, true},
                      PremiumTextCase{"a 2  3 ", {{"a", 2}}, 2, true},
                      PremiumTextCase{"a 99999999999 b 1 ", {{"b", 1}}, 1, true},
                      PremiumTextCase{"a 2 a 3 ", {{"a", 5}}, 5, false},
                      PremiumTextCase{"a -1 ", {{"a", -1}}, -1, false},
                      // Sums stop at the ends of int32 rather than overflow.
                      PremiumTextCase{"a 2147483647 a 1 ", {{"a", 2147483647}}, 2147483647, false},
                      PremiumTextCase{"a 2147483647 b 5 ", {{"a", 2147483647}, {"b", 5}}, 2147483647, false},
                      PremiumTextCase{"a -2147483648 b -1 ", {{"a", -2147483648}, {"b", -1}}, -2147483648, false}),
    [](const ::testing::TestParamInfo<PremiumTextCase>& info) {
      // Two of the texts differ only in their last space, and googletest needs distinct case
      // names, so the suffix tells them apart. The check for empty text comes first because back()
      // on an empty view is undefined.
      const std::string_view text = info.param.text;
      return testing::CaseNameOf("text", text, !text.empty() && text.back() == ' ' ? "and a space" : "");
    });

TEST(PremiumPlayTextRoundTrip, FormattedTextReadsBackTheSame) {
  // The ids are out of alphabetical order and one count is 0, so the round trip shows that order
  // is kept and that entries without plays are not dropped.
  const PremiumPlays plays = {{"zeta", 2}, {"alpha", 1}, {"mid", 0}};
  const std::string text = SongManager::FormatPremiumPlays(plays);
  EXPECT_EQ(text, "zeta 2 alpha 1 mid 0 ");
  int32_t total = 0;
  EXPECT_EQ(SongManager::ParsePremiumPlays(text, total), plays);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(SongManager::FormatPremiumPlays({}), "");
}

TEST_F(SongManagerTest, StoredStateLoadsWhenTheManagerIsMade) {
  PlayerPrefs::SetString(SongManager::kUnlockedPremiumSongsKey, "a 2 b 1 ");
  PlayerPrefs::SetInt(SongManager::kPremiumSongPlayedKey, 1);
  PlayerPrefs::SetInt(SongManager::kGameRatingKey, 5);
  // This is the first use of the manager in the test, so it loads the values written above; the
  // total is 2 + 1 = 3.
  EXPECT_EQ(Manager().TotalPremiumTries(), 3);
  EXPECT_EQ(Manager().PlayTimesRemaining(MakeSong("a", -1)), 2);
  EXPECT_EQ(Manager().PlayTimesRemaining(MakeSong("zzz", -1)), 0);
  EXPECT_TRUE(Manager().PremiumSongPlayed());
  EXPECT_EQ(Manager().GameRating(), 5);
}

TEST_F(SongManagerTest, PremiumPlaysCountDownAndEnoughCrownsBuyTheSong) {
  StartProfile();
  auto song = MakeSong("p", -3);
  Manager().UnlockPremiumSong(song, 2);
  // One crown uses up a play, 2 down to 1, without buying the song. The later play with three
  // crowns buys it and removes its entry from the stored plays.
  Manager().OnPremiumSongPlayed(song, 1);
  EXPECT_EQ(Manager().PlayTimesRemaining(song), 1);
  EXPECT_EQ(Manager().TotalPremiumTries(), 1);
  EXPECT_TRUE(Manager().PremiumSongPlayed());
  EXPECT_EQ(PlayerPrefs::GetInt(SongManager::kPremiumSongPlayedKey), 1);
  Manager().OnPremiumSongPlayed(song, 3);
  EXPECT_TRUE(Manager().IsBought(song));
  EXPECT_TRUE(Manager().UnlockedPremiumSongs().empty());
  EXPECT_EQ(PlayerPrefs::GetString(SongManager::kUnlockedPremiumSongsKey), "");
}

TEST_F(SongManagerTest, LevelUpGrantsPlaysOfTheLevelsPremiumSong) {
  auto store = std::make_shared<StoreDataModel>();
  store->listPremiumSongs = {MakeSong("p0", 50), MakeSong("p1", 60)};
  GameManager::Instance().SetStoreData(store);
  EXPECT_EQ(Manager().OnLevelUp(1), nullptr);
  // Level 3 gives the song at index 1 and one play of it. Level 4 would need index 2, past the end
  // of this list, and so returns null.
  EXPECT_EQ(Manager().OnLevelUp(3), store->listPremiumSongs[1]);
  EXPECT_EQ(Manager().PlayTimesRemaining(store->listPremiumSongs[1]), 1);
  EXPECT_EQ(Manager().OnLevelUp(4), nullptr);  // no third premium song
}

TEST_F(SongManagerTest, TheFirstSongBecomesFreeAndLeadsTheFreeList) {
  auto store = std::make_shared<StoreDataModel>();
  auto free1 = MakeSong("f1", 0), premium = MakeSong("twinkle", 40, 3), other = MakeSong("p2", 30);
  store->listAllSongs = {free1, premium, other};
  store->listNormalSongs = {free1};
  store->listPremiumSongs = {premium, other};
  GameManager::Instance().SetStoreData(store);

  // The price and level are changed on the song object itself, which the catalogue lists share by
  // pointer. The song also moves from the premium list to the front of the normal one.
  Manager().PlayFirstSong(premium);
  EXPECT_EQ(PlayerPrefs::GetString(SongManager::kFirstSongKey), "twinkle");
  EXPECT_EQ(premium->pricePrimary, 0);
  EXPECT_EQ(premium->LvToUnlock, 0);
  EXPECT_EQ(store->listNormalSongs, (SongList{premium, free1}));
  EXPECT_EQ(store->listPremiumSongs, (SongList{other}));
  EXPECT_EQ(SongManager::FindSong("p2", store->listAllSongs), other);
  EXPECT_EQ(SongManager::FindSong("none", store->listAllSongs), nullptr);
}

TEST_F(SongManagerTest, LoadFirstSongFreesTheStoredSongOfANewCatalogue) {
  // Only the id is stored. A newly loaded catalogue brings the song back at its price of 40 and
  // level 3, so LoadFirstSong has to free it again and move it between the lists.
  PlayerPrefs::SetString(SongManager::kFirstSongKey, "twinkle");
  auto store = std::make_shared<StoreDataModel>();
  auto premium = MakeSong("twinkle", 40, 3);
  store->listAllSongs = {premium};
  store->listPremiumSongs = {premium};
  GameManager::Instance().SetStoreData(store);
  Manager().LoadFirstSong();
  EXPECT_EQ(premium->pricePrimary, 0);
  EXPECT_TRUE(store->listPremiumSongs.empty());
  EXPECT_EQ(store->listNormalSongs, (SongList{premium}));
}

}  // namespace
}  // namespace tilefall
