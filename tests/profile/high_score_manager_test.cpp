/*
 * Tests best results per song and the star and crown totals built from them. StartWith loads a
 * profile from JSON and initializes the manager, which indexes the profile's own score list.
 * UpdateHighScore then changes that list and the totals together, while changes made to the list
 * directly are picked up by RefreshMetric. A recount that finds new totals announces
 * SongRecordChanged, which arrives only as frames are stepped.
 */
#include "profile/high_score_manager.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/catalogue/song_data_model.h"
#include "platform/debug.h"
#include "profile_test_support.h"

namespace tilefall {
namespace {

using platform::LogCapture;

class HighScoreManagerTest : public testing::ProfileWorldTest {
 protected:
  // The order matters: the text must be there before the profile starts, and counting must begin
  // before Initialize, whose first recount already announces a change.
  HighScoreManager& StartWith(const std::string& profileJson) {
    WriteProfileText(profileJson);
    StartProfile();
    CountMessages(MessageBusType::SongRecordChanged);
    HighScoreManager& scores = HighScoreManager::Instance();
    scores.Initialize();
    return scores;
  }
  HighScoreManager& StartEmpty() { return StartWith("{}"); }
};

TEST_F(HighScoreManagerTest, TotalsClampStarsToZeroToThreeAndAddCrownsInFull) {
  HighScoreManager& scores = StartWith(
      R"({"listHighscore":[{"itemName":"a","highestStar":5,"highestCrown":4},)"
      R"({"itemName":"b","highestStar":-2,"highestCrown":1},{"itemName":"c","highestStar":2,"highestCrown":0}]})");
  // Stars are limited per song before adding: 5 becomes 3, -2 becomes 0 and 2 stays, giving 5.
  // Crowns are added as they are: 4 + 1 + 0.
  EXPECT_EQ(scores.TotalStars(), 5);
  EXPECT_EQ(scores.TotalCrowns(), 5);
  EXPECT_EQ(ProfileHelper::Instance().TotalStars(), 5);
  EXPECT_EQ(ProfileHelper::Instance().TotalCrowns(), 5);
  EXPECT_EQ(scores.GetHighScore("a", ScoreType::Star), 5);  // the stored value itself is not clamped
}

TEST_F(HighScoreManagerTest, TheCrownTotalStopsAtTheInt32Maximum) {
  HighScoreManager& scores = StartWith(
      R"({"listHighscore":[{"itemName":"a","highestCrown":2147483647},{"itemName":"b","highestCrown":3}]})");
  // 2147483647 + 3 does not fit in an int32, so the sum is held at the maximum instead of
  // wrapping.
  EXPECT_EQ(scores.TotalCrowns(), 2147483647);
}

TEST_F(HighScoreManagerTest, AChangedRecountAnnouncesOnceAndTheEchoRecountStaysQuiet) {
  HighScoreManager& scores = StartWith(R"({"listHighscore":[{"itemName":"a","highestStar":2}]})");
  EXPECT_EQ(scores.OldNumStar(), 0);
  StepFrames(6);  // delivery causes one more recount, which finds nothing new
  EXPECT_EQ(delivered[MessageBusType::SongRecordChanged], 1);
  // An unchanged recount must publish nothing. Since each delivery causes a recount, announcing
  // every one would keep the messages going without end.
  scores.RefreshMetric();
  StepFrames(4);
  EXPECT_EQ(delivered[MessageBusType::SongRecordChanged], 1);
}

TEST_F(HighScoreManagerTest, BestResultsRiseOnlyWhenBeaten) {
  HighScoreManager& scores = StartEmpty();
  EXPECT_EQ(scores.GetHighScore("new", ScoreType::Score), 0);
  EXPECT_EQ(scores.GetHighScore("new", ScoreType::Star), 0);
  EXPECT_EQ(scores.GetHighScore("new", ScoreType::Crown), 0);

  EXPECT_TRUE(scores.UpdateHighScore("new", 1200, ScoreType::Score));
  // A reference to the live list, so the size check at the end sees the later updates too.
  const ScoreList& list = *ProfileHelper::Instance().ListHighScore();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->itemName, "new");
  EXPECT_EQ(list[0]->highestScore, 1200);
  EXPECT_EQ(scores.TotalStars(), 0);

  EXPECT_TRUE(scores.UpdateHighScore("new", 2, ScoreType::Star));
  // The total follows the update at once, without a call to RefreshMetric.
  EXPECT_EQ(scores.TotalStars(), 2);
  EXPECT_FALSE(scores.UpdateHighScore("new", 1200, ScoreType::Score));  // equal: no change
  EXPECT_FALSE(scores.UpdateHighScore("new", 900, ScoreType::Score));
  EXPECT_EQ(scores.GetHighScore("new", ScoreType::Score), 1200);
  EXPECT_TRUE(scores.UpdateHighScore("new", 1300, ScoreType::Score));
  EXPECT_EQ(list.size(), 1u);  // still one item per song
}

TEST_F(HighScoreManagerTest, AFirstResultGivenAsStarsCountsAtOnce) {
  HighScoreManager& scores = StartEmpty();
  // The song has no item yet, so this both creates one and has to count its stars.
  EXPECT_TRUE(scores.UpdateHighScore("s", 3, ScoreType::Star));
  EXPECT_EQ(scores.TotalStars(), 3);
  EXPECT_TRUE(scores.UpdateHighScore("t", 2, ScoreType::Crown));
  EXPECT_EQ(scores.TotalCrowns(), 2);
}

TEST_F(HighScoreManagerTest, WithoutALoadedProfileNothingIsIndexed) {
  LogCapture log;
  // StartProfile is deliberately not called here. Initialize logs the problem and leaves the index
  // empty, so updates are refused and reads give 0.
  HighScoreManager& scores = HighScoreManager::Instance();
  scores.Initialize();
  EXPECT_TRUE(log.Contains(
      "Could not initialize high-score manager if player profile has not been initialized first"));
  EXPECT_FALSE(scores.HasRecords());
  EXPECT_FALSE(scores.UpdateHighScore("a", 10, ScoreType::Score));
  EXPECT_EQ(scores.GetHighScore("a", ScoreType::Score), 0);
}

TEST_F(HighScoreManagerTest, DuplicatesPutIntoTheListLaterAreMerged) {
  HighScoreManager& scores = StartEmpty();
  // The fields are score, stars, crowns and name. Merging keeps the best of each field, so {10, 1}
  // and {5, 3} become score 10 with 3 stars in one item.
  ScoreList list;
  list.push_back(std::make_shared<ScoreItemModel>(ScoreItemModel{10, 1, 0, "a"}));
  list.push_back(std::make_shared<ScoreItemModel>(ScoreItemModel{5, 3, 0, "a"}));
  // This bypasses the manager, which learns of the new list only through RefreshMetric.
  ProfileHelper::Instance().SetListHighScore(list);
  scores.RefreshMetric();
  EXPECT_EQ(scores.TotalStars(), 3);
  EXPECT_EQ(ProfileHelper::Instance().ListHighScore()->size(), 1u);
  EXPECT_EQ(scores.GetHighScore("a", ScoreType::Score), 10);
}

TEST_F(HighScoreManagerTest, SongLeaderboardEligibilityReadsTheBestStars) {
  HighScoreManager& scores = StartEmpty();
  SongDataModel song;
  song.storeID = "a";
  // A song without a record has 0 stars, which is too few; a single star is enough below.
  EXPECT_EQ(song.GlobalLeaderboardEligibility(), SongGlobalLeaderboardStatus::LackStars);
  scores.UpdateHighScore("a", 1, ScoreType::Star);
  EXPECT_EQ(song.GlobalLeaderboardEligibility(), SongGlobalLeaderboardStatus::Eligible);
}

TEST(HighScoreScoreTypeTest, GetAndSetAddressTheNamedField) {
  ScoreItemModel item{1, 2, 3, "x"};
  EXPECT_EQ(HighScoreManager::GetScore(item, ScoreType::Score), 1);
  EXPECT_EQ(HighScoreManager::GetScore(item, ScoreType::Star), 2);
  EXPECT_EQ(HighScoreManager::GetScore(item, ScoreType::Crown), 3);
  // A value that names no field reads as 0.
  EXPECT_EQ(HighScoreManager::GetScore(item, static_cast<ScoreType>(7)), 0);
}

}  // namespace
}  // namespace tilefall
