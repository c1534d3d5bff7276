// The player's progress survives a full restart: everything changed in one
// session is found again after the world is torn down and started afresh from
// the same data directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_controller.h"
#include "profile/high_score_manager.h"
#include "profile/profile_helper.h"
#include "profile/song_manager.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

// The id doubles as the song's name, so one word identifies a song throughout the test. The test
// passes prices of 5, 0 and -2.
std::shared_ptr<SongDataModel> MakeSong(const std::string& id, int32_t price) {
  auto song = std::make_shared<SongDataModel>();
  song->storeID = id;
  song->name = id;
  song->pricePrimary = price;
  return song;
}

// Boot runs once before the world is reset and once after it, so both sessions start through
// identical steps.
class ProfileRestartTest : public testing::WorldTest {
 protected:
  // The profile's part of start-up.
  void Boot() {
    GameManager::GetSeams().deviceId = [] { return std::string("restart-device"); };
    // Each scene gets a single object carrying a ScreenController, enough for OpenScene to work
    // on. The lambda copies the name because it runs after the loop variable is gone.
    for (Scenes scene : {Scenes::Music_, Scenes::Rate1, Scenes::OnManager, Scenes::Finish}) {
      const std::string name = GetSceneName(scene);
      platform::SceneRegistry::Instance().Register(
          name, [name](platform::Scene& s) { s.CreateObject(name)->AddComponent<platform::ScreenController>(); });
    }
    // The periodic check is set to the ten seconds that the test later steps through.
    GameManager::Instance().GameConfigs().timeSyncData = 10.0f;
    ProfileHelper::Instance().Initialize();
    ProfileHelper::Instance().InitializeUserData();
    HighScoreManager::Instance().Initialize();
    SceneManager::Instance().OpenScene(Scenes::Music_);
    StepFrames(2);
  }
};

// Expected diamonds after the restart: 20 at the start, less 5 for the song, plus 27, which makes
// 42.
TEST_F(ProfileRestartTest, DiamondsFavouritesBoughtSongsAndBestScoresSurviveARestart) {
  Boot();
  ProfileHelper& profile = ProfileHelper::Instance();
  SongManager& songs = SongManager::Instance();
  auto moon = MakeSong("moon", 5), dawn = MakeSong("dawn", 0), tide = MakeSong("tide", -2);

  ASSERT_TRUE(songs.TryToBuy(moon, "SongList"));  // 20 - 5
  profile.SetCurrentDiamond(profile.CurrentDiamond() + 27);
  songs.SetFavorite(moon, true);
  songs.SetFavorite(dawn, true);
  songs.UnlockPremiumSong(tide, 2);
  songs.SetGameRating(5);

  // What the result screen does after a run.
  HighScoreManager& scores = HighScoreManager::Instance();
  ASSERT_TRUE(scores.UpdateHighScore("moon", 1530, ScoreType::Score));
  ASSERT_TRUE(scores.UpdateHighScore("moon", 2, ScoreType::Star));
  ASSERT_TRUE(scores.UpdateHighScore("dawn", 800, ScoreType::Score));
  // The scores are pushed at once here, whereas the life change below has no push of its own.
  profile.MarkUserDataChanged();
  profile.PushUserData();

  // A change left to the periodic check.
  profile.SetCurrentLife(13);
  StepSeconds(10, 0.25);
  EXPECT_FALSE(profile.IsUserDataChanged());
  // Read after the last save, so an equal value after the restart shows that the newest state was
  // loaded and that loading did not raise the version.
  const int32_t version = profile.RawUserData()->dataVersion;

  // The reset ends the singletons, so profile, songs and scores must not be used past this point.
  // The song models belong to the test and stay usable.
  platform::Engine::ResetWorld();
  EXPECT_FALSE(ProfileHelper::IsInstanceValid());
  Boot();

  ProfileHelper& again = ProfileHelper::Instance();
  EXPECT_EQ(again.CurrentDiamond(), 42);
  EXPECT_EQ(again.CurrentLife(), 13);
  EXPECT_EQ(again.RawUserData()->dataVersion, version);
  EXPECT_EQ(again.RawUserData()->lastsyncDevice, "restart-device");
  SongManager& songsAgain = SongManager::Instance();
  EXPECT_TRUE(songsAgain.IsBought(moon));
  // Being a favourite with a score must not count as bought; likewise the unlocked tide must not
  // become a favourite below.
  EXPECT_FALSE(songsAgain.IsBought(dawn));
  EXPECT_TRUE(songsAgain.IsFavorite(moon));
  EXPECT_TRUE(songsAgain.IsFavorite(dawn));
  EXPECT_FALSE(songsAgain.IsFavorite(tide));
  EXPECT_EQ(songsAgain.PlayTimesRemaining(tide), 2);
  EXPECT_EQ(songsAgain.TotalPremiumTries(), 2);
  EXPECT_EQ(songsAgain.GameRating(), 5);
  HighScoreManager& scoresAgain = HighScoreManager::Instance();
  EXPECT_EQ(scoresAgain.GetHighScore("moon", ScoreType::Score), 1530);
  EXPECT_EQ(scoresAgain.GetHighScore("moon", ScoreType::Star), 2);
  EXPECT_EQ(scoresAgain.GetHighScore("dawn", ScoreType::Score), 800);
  // The two stars of moon are the whole total, since dawn was given only a score.
  EXPECT_EQ(scoresAgain.TotalStars(), 2);
  EXPECT_EQ(again.TotalStars(), 2);
}

}  // namespace
}  // namespace tilefall
