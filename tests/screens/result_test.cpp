/*
 * Ends runs with chosen tiles, stars and scores, then checks what the result screen pays, stores
 * and shows. Finish opens a run, ends it and returns the Result on top; by then the reward is paid
 * and the best score stored, while stars, counting numbers and effects need the clock stepped.
 * Doubling and the replay with a video go through a scripted ad network, whose next outcome is set
 * before the video is asked for. Sounds are caught through the UISound seam and cleared just
 * before the stretch a test listens to. The last tests add the menu layer, whose diamond counter
 * receives the reward.
 */
#include "screens/runend/result.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/navigation/project_constants.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_localize.h"
#include "platform/ui/ui_sound.h"
#include "profile/high_score_manager.h"
#include "profile/song_manager.h"
#include "run_end_fixture.h"
#include "platform/ui/particle_emitter.h"
#include "screens/home/count_up_label.h"
#include "screens/home/diamond_flight.h"
#include "screens/home/main_menu_controller.h"
#include "screens/home_scenes.h"
#include "screens/runend/new_best_moment.h"

namespace tilefall {
namespace {

using platform::LogCapture;

class ResultTest : public testing::RunEndTest {
 protected:
  // The song's note count comes first and the tiles hit second. The reference belongs to the
  // screen on the stack and goes stale once another scene takes its place, so tests that finish a
  // second run use the new one.
  Result& Finish(int notes, int nTiles, int nStars, int score) {
    OnManager& run = OpenRun(notes, nTiles, nStars, score);
    run.Finish();
    auto* result = Top<Result>();
    EXPECT_NE(result, nullptr);
    return *result;
  }
  static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }
  // Runs of this fixture are recorded under the ID "canon", so that is the entry to ask for.
  int32_t Best(ScoreType type) { return HighScoreManager::Instance().GetHighScore("canon", type); }
};

TEST_F(ResultTest, PaysTheRewardByCompletion) {
  struct Case {
    int nTiles, notes, reward;
  };
  // The rows fit six diamonds for each full tenth of the notes, with nine tenths as the top: 89 of
  // 100 is eight tenths and pays 48, 90 pays 54, and so does 100. Below one tenth nothing is paid.
  for (const Case c : {Case{95, 100, 54}, Case{100, 100, 54}, Case{90, 100, 54}, Case{89, 100, 48},
                       Case{55, 100, 30}, Case{29, 100, 12}, Case{10, 100, 6}, Case{9, 100, 0}, Case{0, 30, 0}}) {
    SCOPED_TRACE(std::to_string(c.nTiles) + " of " + std::to_string(c.notes));
    // Set again on every pass, so that the rewards of earlier rows do not add up in the balance.
    SetDiamonds(100);
    Result& result = Finish(c.notes, c.nTiles, 1, 50);
    EXPECT_EQ(result.numDiamondReward, c.reward);
    EXPECT_EQ(Diamonds(), 100 + c.reward);
    EXPECT_EQ(StoredProfile()->diamond, 100 + c.reward);
    // A reward of zero still has its text, "+0", but there is nothing to double and the button
    // stays hidden.
    EXPECT_EQ(result.lbDiamondReward->text(), "+" + std::to_string(c.reward));
    EXPECT_EQ(Shown(result.btnX2Diamond), c.reward > 0);
  }
}

TEST_F(ResultTest, ShowsTheStarsOneByOneTheSongAndTheScoreCountingUp) {
  Result& result = Finish(30, 20, 2, 345);
  EXPECT_EQ(result.lbSongName->text(), "Canon in D");
  EXPECT_EQ(result.lbScore->text(), "0");
  EXPECT_TRUE(Shown(result.listStar[0]));
  EXPECT_TRUE(Shown(result.listStar[1]));
  EXPECT_FALSE(Shown(result.listStar[2]));
  // Early enough to catch the first star ahead of the second in its growth. The next step brings
  // the time to 1.5 seconds, when both stars and the score have settled.
  StepSeconds(0.3);
  const float first = result.listStar[0]->localScale().x;
  const float second = result.listStar[1]->localScale().x;
  EXPECT_GT(first, second);  // the second star comes after the first
  StepSeconds(1.2);
  EXPECT_EQ(result.lbScore->text(), "345");
  EXPECT_FLOAT_EQ(result.listStar[1]->localScale().x, 1);
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(platform::PlayerPrefs::GetInt(ProjectConstants::Keys::LastSongIDPlayed), 7);
}

TEST_F(ResultTest, TheDoubledRewardTicksAsItCountsUp) {
  std::vector<platform::UISoundCue> cues;
  // Collects the cues in place of playing them.
  platform::UISound::GetSeams().play = [&cues](platform::UISoundCue cue) { cues.push_back(cue); };
  Result& result = Finish(100, 55, 1, 50);  // 30 diamonds
  // Lets the first count up to 30 end, so that the ticks counted below come from the doubling
  // alone.
  StepSeconds(1.5);
  result.DoubleDiamondReward();  // counted from 30 to 60 over kCountSeconds
  cues.clear();
  StepSeconds(Result::kCountDelay + Result::kCountSeconds + 0.2);
  EXPECT_EQ(result.lbDiamondReward->text(), "60");
  // A tick as it rises, at most one every 40 ms however fast the number runs.
  const auto ticks = std::count(cues.begin(), cues.end(), platform::UISoundCue::CountStep);
  EXPECT_GE(ticks, 10);
  // The longest count divided by the shortest gap between ticks gives the limit. The 2 on top
  // leaves room for a tick at either end and for the fraction the cast cuts off.
  EXPECT_LE(ticks, static_cast<long>(Result::kCountSeconds / platform::UISound::kCountStepSeconds) + 2);
}

// Starts from 10: the run pays 30 and makes it 40, and the watched video pays the same 30 again
// for 70. The reward on show becomes 60, which is the total and not a further payment.
TEST_F(ResultTest, DoublingPaysTheRewardOnceMore) {
  SetDiamonds(10);
  Result& result = Finish(100, 55, 1, 50);  // 30 diamonds
  ASSERT_EQ(Diamonds(), 40);
  StepSeconds(1.5);  // the buttons came in
  TapWidget(*result.layout(), "Reward/X2");
  EXPECT_EQ(network->RewardedShows(), 1);
  EXPECT_EQ(Diamonds(), 70);
  EXPECT_EQ(result.numDiamondReward, 60);
  EXPECT_FALSE(Shown(result.btnX2Diamond));
  StepSeconds(1);
  EXPECT_EQ(result.lbDiamondReward->text(), "60");
  result.DoubleDiamondReward();  // a second doubling asks for nothing
  EXPECT_EQ(network->RewardedShows(), 1);
  EXPECT_EQ(Diamonds(), 70);
}

TEST_F(ResultTest, AVideoNotWatchedLeavesTheRewardAsItWas) {
  SetDiamonds(10);
  Result& result = Finish(100, 55, 1, 50);
  // Set before the doubling, which asks for the video at once. The balance stays at 10 + 30 = 40,
  // and the button stays so that the player can try again.
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::ClosedWithoutReward);
  result.DoubleDiamondReward();
  EXPECT_EQ(Diamonds(), 40);
  EXPECT_TRUE(Shown(result.btnX2Diamond));
}

TEST_F(ResultTest, AVideoEndingAfterTheScreenWentPaysOnceAndNothingElse) {
  SetDiamonds(10);
  Result& result = Finish(100, 55, 1, 50);
  // Keeps the video open while the result screen is left, so its answer comes back when the screen
  // that asked is no longer there.
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::StaysOpen);
  result.DoubleDiamondReward();
  result.OpenSceneMenu();
  // The old screen has to be gone before the video closes, or the test would not reach the case it
  // is for.
  StepFrames(2);
  ASSERT_EQ(stack().TopSceneName(), "Music_");
  network->CloseRewarded(true);
  EXPECT_EQ(Diamonds(), 70);  // the watched video is paid, once
  // Gives anything the late answer left for the next frames a chance to run without its screen.
  StepFrames(2);
}

TEST_F(ResultTest, ANewBestIsStoredWithItsStarsAndCelebrated) {
  Result& result = Finish(30, 20, 2, 345);
  EXPECT_TRUE(result.newBest());
  EXPECT_EQ(Best(ScoreType::Score), 345);
  EXPECT_EQ(Best(ScoreType::Star), 2);
  EXPECT_EQ(result.lbHighScore->text(), "");
  // The effect has a delay of its own: off when the screen opens, on by 0.8 seconds.
  EXPECT_FALSE(Shown(&result.animatorBestScoreEffect->gameObject()));
  StepSeconds(0.8);
  EXPECT_TRUE(Shown(&result.animatorBestScoreEffect->gameObject()));
  EXPECT_EQ(result.animatorBestScoreEffect->currentClip(), "NewBest");
  // Stored in the profile file at once.
  const auto stored = StoredProfile();
  ASSERT_EQ(stored->listHighscore.size(), 1u);
  EXPECT_EQ(stored->listHighscore[0]->highestScore, 345);
  EXPECT_EQ(stored->listHighscore[0]->highestStar, 2);
}

TEST_F(ResultTest, AnOldBestStaysAndIsShown) {
  Finish(30, 20, 2, 345);
  // The stars belong to the best score: 3 stars at 300 points do not replace 2 stars at 345, since
  // the score decides whether the run is stored.
  Result& again = Finish(30, 29, 3, 300);  // more stars, lower score
  EXPECT_FALSE(again.newBest());
  EXPECT_EQ(again.lbHighScore->text(), "Best score: 345");
  EXPECT_EQ(Best(ScoreType::Score), 345);
  EXPECT_EQ(Best(ScoreType::Star), 2);
  StepSeconds(1);
  EXPECT_FALSE(Shown(&again.animatorBestScoreEffect->gameObject()));
}

// With no earlier entry even 0 counts as a new best and gets its record, but there is nothing to
// celebrate.
TEST_F(ResultTest, AFirstScoreOfZeroIsRecordedWithoutCelebration) {
  Result& result = Finish(30, 0, 0, 0);
  EXPECT_TRUE(result.newBest());
  EXPECT_EQ(StoredProfile()->listHighscore.size(), 1u);
  StepSeconds(1);
  EXPECT_FALSE(Shown(&result.animatorBestScoreEffect->gameObject()));
}

// The score rises from 100 to 200, yet a run with no stars must not wipe out the 2 already earned.
TEST_F(ResultTest, ABetterScoreWithoutStarsKeepsTheStarsAsTheyWere) {
  Finish(30, 20, 2, 100);
  Finish(30, 5, 0, 200);
  EXPECT_EQ(Best(ScoreType::Score), 200);
  EXPECT_EQ(Best(ScoreType::Star), 2);
}

TEST_F(ResultTest, ReplayFavouriteAndHome) {
  Result& result = Finish(30, 20, 2, 100);
  StepSeconds(1.5);
  EXPECT_FALSE(Shown(result.favoriteActive));
  TapWidget(*result.layout(), "Buttons/Favorite");
  EXPECT_TRUE(Shown(result.favoriteActive));
  EXPECT_TRUE(SongManager::Instance().IsFavorite(Song()));
  TapWidget(*result.layout(), "Buttons/Replay");
  EXPECT_EQ(stack().TopSceneName(), "OnManager");
  // The stack and the scene manager each track the current screen, and both have to have moved.
  EXPECT_EQ(SceneManager::Instance().CurrentScene(), Scenes::OnManager);

  // A new result screen for the same song has to pick the favourite up from the song manager, as
  // the first screen is gone.
  Result& second = Finish(30, 20, 2, 100);
  StepSeconds(1.5);
  EXPECT_TRUE(Shown(second.favoriteActive));
  TapWidget(*second.layout(), "Buttons/Home");
  EXPECT_EQ(stack().TopSceneName(), "Music_");

  Finish(30, 20, 2, 100);
  stack().PressBackKey();
  EXPECT_EQ(stack().TopSceneName(), "Music_");
}

// The scripted outcome holds for one video. The first ends without a reward and leaves the result
// up; the second is watched and starts the run.
TEST_F(ResultTest, ReplayAfterAVideo) {
  Result& result = Finish(30, 20, 2, 100);
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::ClosedWithoutReward);
  result.PlayAgaintAds();
  EXPECT_EQ(stack().TopSceneName(), "Finish");
  result.PlayAgaintAds();  // watched
  EXPECT_EQ(stack().TopSceneName(), "OnManager");
}

TEST_F(ResultTest, TheTwoReplayButtonsSayWhichNeedsAVideo) {
  Result& result = Finish(30, 20, 2, 100);
  const auto* plain = result.layout()->Find<platform::UILabel>("Buttons/Replay/Text");
  const auto* video = result.layout()->Find<platform::UILabel>("Buttons/ReplayAds/Text");
  ASSERT_TRUE(plain && video);
  EXPECT_EQ(video->text(), "Replay with a video");
  for (const std::string& language : platform::Localization::languages()) {
    // The labels were looked up once before the loop, so they have to take on each language while
    // on screen.
    platform::Localization::LoadAndSelect(language);
    EXPECT_NE(video->text(), plain->text()) << language;
    EXPECT_FALSE(video->text().empty()) << language;
  }
  // The selected language is shared by the whole process, and other tests compare English texts.
  platform::Localization::LoadAndSelect("English");
}

TEST_F(ResultTest, AResultWithoutARunGoesHomeAndPaysNothing) {
  SetDiamonds(10);
  {
    LogCapture log;
    SceneManager::Instance().OpenScene(Scenes::Finish);
    StepFrames(1);
    EXPECT_TRUE(log.Contains("Result: opened without a finished run; going home"));
    EXPECT_EQ(stack().TopSceneName(), "Music_");
  }
  {
    // A full run pays 54 on top of the 10, hence 64. Opening the result again with the same run
    // must leave it there, or each opening would pay once more.
    OnManager& run = OpenRun(100, 100, 3, 500);
    run.Finish();
    ASSERT_EQ(Diamonds(), 64);
    LogCapture log;
    SceneManager::Instance().OpenScene(Scenes::Finish, std::any(&run));  // the same run again
    StepFrames(1);
    EXPECT_TRUE(log.Contains("Result: this run's result was already shown; going home"));
    EXPECT_EQ(Diamonds(), 64);
  }
}

}  // namespace
}  // namespace tilefall

namespace tilefall {
namespace {

TEST_F(ResultTest, TheTitleSaysWhetherTheSongWasCompleted) {
  struct Case {
    int nTiles, notes;
    const char* key;
  };
  // Only the tiles differ in effect between the rows, as stars and score are fixed: 29 of 30 is
  // already not completed. The key is compared and not the text, so the language does not matter.
  for (const Case c : {Case{30, 30, "result_title"}, Case{29, 30, "result_title_over"}, Case{0, 30, "result_title_over"}}) {
    SCOPED_TRACE(std::to_string(c.nTiles) + " of " + std::to_string(c.notes));
    Result& result = Finish(c.notes, c.nTiles, 1, 10);
    ASSERT_NE(result.layout(), nullptr);
    auto* title = result.layout()->Find<platform::UILocalize>("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->key(), c.key);
  }
}

}  // namespace
}  // namespace tilefall

namespace tilefall {
namespace {

// The result over the menu layer: its reward flies to the top bar's counter, and
// a new best has its own moment.
class ResultMomentsTest : public ResultTest {
 protected:
  void SetUp() override {
    ResultTest::SetUp();
    // The scenes have to be registered before the menu layer is loaded by name. The frames after
    // it let the menu start before its controller is used.
    RegisterHomeScenes();
    stack().LoadMenuLayer(GetSceneName(Scenes::Menu));
    StepFrames(2);
    menu = dynamic_cast<MainMenuController*>(stack().MenuLayer());
    ASSERT_NE(menu, nullptr);
    platform::UISound::GetSeams().play = [this](platform::UISoundCue cue) { cues.push_back(cue); };
  }
  // The number on show, which may lag behind Diamonds() while a reward is in flight.
  std::string Counter() const { return menu->lbDiamond->text(); }
  long Heard(platform::UISoundCue cue) const { return std::count(cues.begin(), cues.end(), cue); }
  MainMenuController* menu = nullptr;
  std::vector<platform::UISoundCue> cues;
};

TEST_F(ResultMomentsTest, TheRewardFliesToTheCounterOnceTheScoreHasCounted) {
  SetDiamonds(10);
  // Lets the counter take on the 10 before the run pays, so that a counter still at 10 later means
  // it was held.
  StepFrames(2);
  Finish(100, 55, 1, 50);  // 30 diamonds, paid at once
  EXPECT_EQ(Diamonds(), 40);
  StepSeconds(Result::kCountDelay);
  EXPECT_EQ(Counter(), "10") << "held while the score counts";
  EXPECT_TRUE(menu->diamondFlight->flying());
  StepSeconds(DiamondFlight::DurationSeconds(30, Result::kCountSeconds) + 1);
  EXPECT_FALSE(menu->diamondFlight->flying());
  EXPECT_EQ(Counter(), "40");
  // The flight only moves the number on show. The balance was 40 from the start and must not
  // become 70 when the diamonds land.
  EXPECT_EQ(Diamonds(), 40);
  EXPECT_EQ(StoredProfile()->diamond, 40);
}

TEST_F(ResultMomentsTest, ANewBestHasItsMomentAndAnOldOneHasNone) {
  Result& first = Finish(30, 20, 2, 345);
  ASSERT_NE(first.newBestMoment, nullptr);
  cues.clear();
  // kLandsAt is a share of kSeconds, so this stops 0.05 seconds after the landing, while its
  // sparks are still alive.
  StepSeconds(Result::kNewBestDelay + NewBestMoment::kSeconds * NewBestMoment::kLandsAt + 0.05);
  EXPECT_TRUE(first.newBestMoment->landed());
  EXPECT_GT(first.newBestMoment->sparks()->particleCount(), 0);
  EXPECT_EQ(Heard(platform::UISoundCue::PopupOpen), 1);
  StepSeconds(NewBestMoment::kSeconds);
  EXPECT_FLOAT_EQ(first.newBestMoment->gameObject().localScale().x, 1);  // settled at its size

  // 100 points are below the stored 345. The moment's object exists on this screen too, but it
  // must stay inactive and make no sound.
  Result& again = Finish(30, 10, 1, 100);  // below the best
  cues.clear();
  StepSeconds(2);
  EXPECT_FALSE(again.newBest());
  EXPECT_FALSE(again.newBestMoment->landed());
  EXPECT_FALSE(again.newBestMoment->gameObject().activeInHierarchy());
  EXPECT_EQ(Heard(platform::UISoundCue::PopupOpen), 0);
}

}  // namespace
}  // namespace tilefall
