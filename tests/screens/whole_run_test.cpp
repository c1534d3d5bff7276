// A whole run of a packed song through the real gameplay scene and the run's end,
// headless on the manual clock: a tile passes (death), the offer revives the run
// for 5 diamonds, the next hit resumes it, the second death is given up, the
// result pays by completion and stores the best score, and home follows. What the
// result showed is what the profile file holds afterwards.
#include <gtest/gtest.h>

#include "core/catalogue/packed_song.h"
#include "gameplay/on_manager_scene.h"
#include "gameplay/on_s_note.h"
#include "platform/audio/headless_audio_player.h"
#include "profile/high_score_manager.h"
#include "run_end_fixture.h"
#include "screens/run_end_state.h"
#include "screens/runend/continue.h"
#include "screens/runend/result.h"

namespace tilefall {
namespace {

class WholeRunTest : public testing::RunEndTest {
 protected:
  void SetUp() override {
    RunEndTest::SetUp();
    RegisterOnManagerScene(&player);  // the game's gameplay scene, screens through navigation
  }
  // Steps frames until `done` holds, at most `seconds`; false when it never did.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine().Time().realtimeSinceStartup + seconds;
    while (!done()) {
      if (engine().Time().realtimeSinceStartup > end) return false;
      StepFrames(1);
    }
    return true;
  }
  void TapScreen(platform::Vector2 screen) {
    platform::Input::BeginTouch(5, screen);
    StepFrames(1);
    platform::Input::EndTouch(5, screen);
    StepFrames(1);
  }
  platform::Vector2 Screen(const platform::Camera* camera, float x, float y) {
    const auto s = camera->WorldToScreenPoint({x, y, 0});
    return {s.x, s.y};
  }

  static std::string Fact(const std::string& name) {
    for (const auto& [key, value] : RunEndStateFacts())
      if (key == name) return value;
    return "(none)";
  }

  platform::HeadlessAudioPlayer player;
};

TEST_F(WholeRunTest, DieContinueForDiamondsDieAgainGiveUpResultAndHome) {
  std::string error;
  auto song = FindPackedSong("twinkle", error);
  ASSERT_NE(song, nullptr) << error;
  SetDiamonds(50);
  SceneManager::Instance().OpenScene(Scenes::OnManager, RunRequest{song});
  OnManager* m = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (m = OnManager::Instance()) && m->runState().loadedData; }, 5));

  // The start tile, then nothing: the first tile leaves the screen untouched.
  const auto start = m->field().startNote->position();
  TapScreen(Screen(m->field().bgCamera, start.x, start.y + 200));
  ASSERT_TRUE(m->runState().started);
  ASSERT_TRUE(StepUntil([&] { return stack().IsOpen("Continue"); }, 15));
  auto* offer = Top<Continue>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->priceToContinue, 5);
  EXPECT_EQ(Fact("continue.price"), "5");
  TapWidget(*offer->layout(), "Panel/Pay");
  EXPECT_EQ(Diamonds(), 45);
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::REVIVED);
  StepSeconds(0.5);

  // The next hit resumes the run with its audio; then it dies again.
  OnSNote* next = m->runTiles().noteToTouch;
  ASSERT_NE(next, nullptr);
  TapScreen(Screen(m->field().noteCamera, next->gameObject().localPosition().x, next->Bottom() + 60));
  EXPECT_FALSE(m->runState().dead);
  EXPECT_TRUE(player.IsPlaying(m->runState().musicID));
  ASSERT_TRUE(StepUntil([&] { return stack().IsOpen("Continue"); }, 15));
  offer = Top<Continue>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->priceToContinue, 10);
  const int tiles = m->Outcome().nTiles, notes = m->noteCount(), score = m->Outcome().score;
  EXPECT_GE(tiles, 1);
  stack().PressBackKey();  // gives up
  StepFrames(1);

  auto* result = Top<Result>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(interstitials, 1);
  const int reward = Result::RewardForCompletion(Result::Completion(tiles, notes));
  EXPECT_EQ(result->numDiamondReward, reward);
  EXPECT_EQ(Diamonds(), 45 + reward);
  EXPECT_EQ(HighScoreManager::Instance().GetHighScore("twinkle", ScoreType::Score), score);
  StepSeconds(1.5);
  EXPECT_EQ(result->lbScore->text(), std::to_string(score));
  EXPECT_EQ(Fact("result.score"), std::to_string(score));
  EXPECT_EQ(Fact("result.reward"), std::to_string(reward));
  EXPECT_EQ(Fact("result.newBest"), "true");
  TapWidget(*result->layout(), "Buttons/Home");
  EXPECT_EQ(stack().TopSceneName(), "Music_");
  EXPECT_EQ(Static::countPSContinuePopup, 0);

  // What the next start reads.
  const auto stored = StoredProfile();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->diamond, 45 + reward);
  ASSERT_EQ(stored->listHighscore.size(), 1u);
  EXPECT_EQ(stored->listHighscore[0]->itemName, "twinkle");
  EXPECT_EQ(stored->listHighscore[0]->highestScore, score);
}

}  // namespace
}  // namespace tilefall
