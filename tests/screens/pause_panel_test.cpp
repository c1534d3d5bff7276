// The pause panel over a run of a packed song in the real gameplay scene: the
// back key opens it and closes it again, Resume lets the run go on after its
// count, and Restart and Home leave the run with nothing of it paid or stored (no
// result, no best score, no interstitial).
#include <gtest/gtest.h>

#include <any>
#include <functional>

#include "core/catalogue/packed_song.h"
#include "gameplay/on_manager_scene.h"
#include "gameplay/player_bot.h"
#include "platform/audio/headless_audio_player.h"
#include "platform/screen_stack/screen_controller.h"
#include "platform/ui/ui_button.h"
#include "profile/high_score_manager.h"
#include "profile/song_manager.h"
#include "run_end_fixture.h"
#include "screens/runend/pause_panel.h"

namespace tilefall {
namespace {

class PausePanelTest : public testing::RunEndTest {
 protected:
  void SetUp() override {
    RunEndTest::SetUp();
    RegisterOnManagerScene(&player);  // the game's gameplay scene, with its screen controller
    engine().CreateObject("Bot")->AddComponent<PlayerBot>();  // plays whichever run is on
    platform::SceneRegistry::Instance().Register("Music_", [](platform::Scene& scene) {
      scene.CreateObject("Music_")->AddComponent<platform::ScreenController>();
    });
  }
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine().Time().realtimeSinceStartup + seconds;
    while (!done()) {
      if (engine().Time().realtimeSinceStartup > end) return false;
      StepFrames(1);
    }
    return true;
  }
  // A run of "twinkle" started through the song manager and played by the bot,
  // a second into its song.
  OnManager* PlayTwinkle() {
    std::string error;
    song = FindPackedSong("twinkle", error);
    EXPECT_NE(song, nullptr) << error;
    if (!song) return nullptr;
    SongManager::Instance().LoadingSong = false;
    SongManager::Instance().TryToPlay(song, "SongList");
    OnManager* m = nullptr;
    if (!StepUntil([&] { return (m = OnManager::Instance()) && m->runState().loadedData; }, 5)) return nullptr;
    StepSeconds(2);
    EXPECT_FALSE(m->runState().dead);
    return m;
  }
  PausePanel* Panel() { return Top<PausePanel>(); }

  std::shared_ptr<SongDataModel> song;
  platform::HeadlessAudioPlayer player;
};

TEST_F(PausePanelTest, TheBackKeyOpensThePanelOverTheHeldRunAndAgainLetsTheRunGoOn) {
  OnManager* m = PlayTwinkle();
  ASSERT_NE(m, nullptr);
  platform::Input::InjectBackKey();
  StepFrames(2);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(Panel()->run(), m);
  EXPECT_TRUE(m->isPaused());
  EXPECT_FALSE(player.IsPlaying(m->runState().musicID));
  const float camera = m->cameraY();
  StepSeconds(5);
  EXPECT_EQ(m->cameraY(), camera);
  EXPECT_NE(Panel(), nullptr);

  platform::Input::InjectBackKey();
  StepSeconds(0.3);  // the panel's closing
  EXPECT_FALSE(stack().IsOpen(kPausePanelScene));
  EXPECT_EQ(m->runPause().stage, PauseStage::CountingIn);
  EXPECT_EQ(m->cameraY(), camera);
  StepSeconds(2.9);
  EXPECT_FALSE(m->isPaused());
  EXPECT_GT(m->cameraY(), camera);
  EXPECT_TRUE(player.IsPlaying(m->runState().musicID));
}

TEST_F(PausePanelTest, ThePauseButtonOpensThePanelAndResumeLetsTheRunGoOnAfterItsCount) {
  OnManager* m = PlayTwinkle();
  ASSERT_NE(m, nullptr);
  const int hits = m->Outcome().nTiles;
  // Pressed as a player presses it: the press is the button's, not a tap on the field.
  const auto p = m->pauseControls().pauseButton->gameObject().position();
  const auto screen = m->field().camUI2D->WorldToScreenPoint({p.x, p.y, 0});
  platform::Input::Tap(42, {screen.x, screen.y});  // a finger of its own beside the bot's
  StepFrames(3);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FALSE(m->runState().dead);
  EXPECT_EQ(m->Outcome().nTiles, hits);

  const float camera = m->cameraY();
  TapWidget(*Panel()->layout(), "Panel/Resume");
  StepSeconds(0.3);  // the panel's closing
  EXPECT_FALSE(stack().IsOpen(kPausePanelScene));
  EXPECT_TRUE(m->isPaused());
  StepSeconds(2.5);
  EXPECT_EQ(m->cameraY(), camera);
  StepSeconds(0.3);
  EXPECT_FALSE(m->isPaused());
  EXPECT_GT(m->cameraY(), camera);
  EXPECT_TRUE(player.IsPlaying(m->runState().musicID));
  EXPECT_NEAR(player.PositionMs(m->runState().musicID), m->songTimeMs() - m->runState().audioOffsetMs, 5);
}

TEST_F(PausePanelTest, RestartPlaysTheSameSongAgainWithNothingOfTheRunKept) {
  OnManager* m = PlayTwinkle();
  ASSERT_NE(m, nullptr);
  // A hit or two first: the left run has a score to lose.
  OnManagerAccess::NTiles(*m) = 5;
  OnManagerAccess::Score(*m) = 40;
  Static::countPSContinuePopup = 2;
  ASSERT_TRUE(m->PauseRun());
  StepFrames(2);
  ASSERT_NE(Panel(), nullptr);
  TapWidget(*Panel()->layout(), "Panel/Restart");
  OnManager* again = nullptr;
  ASSERT_TRUE(StepUntil([&] { return (again = OnManager::Instance()) && again != m && again->runState().loadedData; }, 5));
  EXPECT_EQ(again->Outcome().songData->storeID, "twinkle");
  EXPECT_EQ(again->Outcome().score, 0);
  EXPECT_FALSE(again->isPaused());
  EXPECT_EQ(stack().StackNames(), (std::vector<std::string>{"OnManager"}));
  EXPECT_EQ(Static::countPSContinuePopup, 0);
  EXPECT_EQ(interstitials, 0);
  EXPECT_EQ(HighScoreManager::Instance().GetHighScore("twinkle", ScoreType::Score), 0);
}

TEST_F(PausePanelTest, HomeGoesToTheSongListWithNothingOfTheRunKept) {
  OnManager* m = PlayTwinkle();
  ASSERT_NE(m, nullptr);
  OnManagerAccess::NTiles(*m) = 5;
  OnManagerAccess::Score(*m) = 40;
  const int32_t diamonds = Diamonds();
  ASSERT_TRUE(m->PauseRun());
  StepFrames(2);
  ASSERT_NE(Panel(), nullptr);
  TapWidget(*Panel()->layout(), "Panel/Home");
  StepSeconds(1);
  EXPECT_EQ(stack().StackNames(), (std::vector<std::string>{"Music_"}));
  EXPECT_EQ(OnManager::Instance(), nullptr);
  EXPECT_EQ(interstitials, 0);
  EXPECT_EQ(Diamonds(), diamonds);
  EXPECT_EQ(HighScoreManager::Instance().GetHighScore("twinkle", ScoreType::Score), 0);
}

}  // namespace
}  // namespace tilefall
