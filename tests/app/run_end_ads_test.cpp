// The composed game's run's end with the desktop's simulated ad network, headless
// on the manual clock (so a minute of ad pacing is a minute of frames, not of
// waiting): the player bot plays a packed song to its end; the result screen pays
// the completion reward and opens no interstitial within the first minute; a
// free-diamonds video closed before its countdown ran out pays nothing; a replay's
// result screen more than a minute after the start opens the interstitial, which
// closes with its button once offered; a doubling video watched to its end pays
// the reward once more; the best result is stored with its three stars.
#include <gtest/gtest.h>

#include <string>

#include "core/navigation/scenes.h"
#include "gallery/game_driving.h"
#include "gallery/gallery_session.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_button.h"
#include "profile/high_score_manager.h"
#include "profile/profile_helper.h"
#include "screens/run_end_state.h"
#include "screens/runend/result.h"
#include "services/ads/ads_vorlisk.h"
#include "services/ads/simulated_ad_network.h"
#include "services/ads/simulated_ad_overlay.h"

namespace tilefall {
namespace {

using gallery::GallerySession;

constexpr const char* kSong = "turkishmarch";  // the packed song with the shortest chart

std::string Fact(const std::string& name) {
  for (const auto& [key, value] : RunEndStateFacts())
    if (key == name) return value;
  return "(none)";
}

int32_t Diamonds() { return ProfileHelper::Instance().CurrentDiamond(); }

Result* OpenResult(GallerySession& s) {
  return s.stack().IsOpen(GetSceneName(Scenes::Finish)) ? gallery::Find<Result>() : nullptr;
}

// The overlay the simulated ads are seen on: a persistent root object, hidden
// (inactive) while no ad shows.
SimulatedAdOverlay* AdOverlay() {
  if (const platform::Scene* persistent = platform::Engine::Instance().PersistentScene())
    for (const auto& root : persistent->roots())
      if (auto* overlay = root->GetComponent<SimulatedAdOverlay>()) return overlay;
  return nullptr;
}

// Presses a button of the result screen the way its click does (its handlers run
// only while it is shown and interactable).
bool Press(GallerySession& s, const std::string& path) {
  Result* result = OpenResult(s);
  auto* button = result && result->layout() ? result->layout()->Find<platform::UIButton>(path) : nullptr;
  if (!button || !button->Click()) return false;
  s.StepFrames(2);
  return true;
}

// The bot plays the song on from its start tile to the result screen.
bool PlayToResult(GallerySession& s) {
  gallery::StartPlaying();
  const bool ended = s.StepUntil([&] { return OpenResult(s) != nullptr; }, 120);
  gallery::StopPlaying();
  s.StepSeconds(2);  // the numbers and buttons have come in
  return ended;
}

TEST(RunEndAdsTest, ResultRewardsFreeDiamondsInterstitialPacingAndDoublingOnTheSimulatedNetwork) {
  GallerySession s("English", {{270, 480}});
  ASSERT_TRUE(s.StartToHome());
  const auto* network = dynamic_cast<SimulatedAdNetwork*>(&AdsVorlisk::Instance().Network());
  ASSERT_NE(network, nullptr);
  auto* overlay = AdOverlay();
  ASSERT_NE(overlay, nullptr);
  const double minute = 60;
  const int32_t start = Diamonds();

  ASSERT_TRUE(gallery::OpenRun(s, kSong));
  ASSERT_TRUE(PlayToResult(s));
  EXPECT_EQ(Fact("result.stars"), "3");
  const std::string tiles = Fact("result.tiles");
  EXPECT_EQ(tiles.substr(0, tiles.find('/')), tiles.substr(tiles.find('/') + 1)) << tiles;  // every tile hit
  const std::string score = Fact("result.score");
  ASSERT_EQ(Fact("result.reward"), "54");  // all of the song
  const int32_t reward = 54;
  EXPECT_EQ(Diamonds(), start + reward);
  // The first interstitial waits for a minute since the start: none opens here.
  ASSERT_LT(platform::Engine::Instance().Time().realtimeSinceStartup, minute);
  EXPECT_FALSE(network->State().showing);

  // A free-diamonds video closed before its countdown ran out pays nothing.
  ASSERT_TRUE(Press(s, "Buttons/FreeDiamonds"));
  ASSERT_TRUE(network->State().showing);
  EXPECT_EQ(network->State().kind, SimulatedAdKind::Rewarded);
  EXPECT_TRUE(overlay->visible());
  s.StepSeconds(1);
  ASSERT_GT(network->State().countdownRemaining, 0);
  overlay->CloseAd();
  EXPECT_FALSE(network->State().showing);
  s.StepSeconds(network->Settings().rewardedSeconds + 1);  // past the time the video would have run
  EXPECT_EQ(Diamonds(), start + reward);

  // A replay's result screen comes more than a minute after the start: the
  // interstitial opens with it and closes with its button once that is offered.
  ASSERT_TRUE(Press(s, "Buttons/Replay"));
  ASSERT_TRUE(s.StepUntil([&] { return OpenResult(s) == nullptr; }, 5));
  ASSERT_TRUE(PlayToResult(s));
  ASSERT_GT(platform::Engine::Instance().Time().realtimeSinceStartup, minute);
  ASSERT_TRUE(network->State().showing);
  EXPECT_EQ(network->State().kind, SimulatedAdKind::Interstitial);
  ASSERT_TRUE(s.StepUntil([&] { return network->State().closeAvailable; }, 10));
  overlay->CloseAd();
  EXPECT_FALSE(network->State().showing);
  EXPECT_FALSE(overlay->visible());
  EXPECT_EQ(Fact("result.reward"), "54");
  EXPECT_EQ(Diamonds(), start + 2 * reward);

  // The doubling video watched to its end pays the reward once more.
  ASSERT_TRUE(Press(s, "Reward/X2"));
  ASSERT_TRUE(network->State().showing);
  EXPECT_EQ(network->State().kind, SimulatedAdKind::Rewarded);
  ASSERT_TRUE(s.StepUntil([&] { return network->State().rewardEarned; }, network->Settings().rewardedSeconds + 2));
  overlay->CloseAd();
  s.StepSeconds(1);
  EXPECT_FALSE(network->State().showing);
  EXPECT_EQ(Fact("result.doubled"), "true");
  EXPECT_EQ(Diamonds(), start + 3 * reward);

  // The best of the two runs (the bot's runs are alike on the manual clock) with its stars.
  EXPECT_EQ(std::to_string(HighScoreManager::Instance().GetHighScore(kSong, ScoreType::Score)), score);
  EXPECT_EQ(HighScoreManager::Instance().GetHighScore(kSong, ScoreType::Star), 3);
}

}  // namespace
}  // namespace tilefall
