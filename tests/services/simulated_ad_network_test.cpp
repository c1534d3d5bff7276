// The desktop's simulated ad network under the ad manager, on the manual clock.
#include "services/ads/simulated_ad_network.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/config/deployment_settings.h"
#include "services/ads/ad_helper.h"
#include "services/ads/ads_vorlisk.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

// Wires the ad manager to the simulated network and records what it asks of the game: the loading
// overlay, notices and diamonds. Those hooks capture the fixture, so they mustn't be called after
// it is gone.
class SimulatedAdNetworkTest : public testing::WorldTest {
 protected:
  void Start(SimulatedAdSettings settings) {
    // Each test sets its own fill rate and timings, and the network must exist before it is handed
    // to the adapter below.
    network = SimulatedAdNetwork::Create(settings);
    helper = AdHelper::CreateManager();
    AdHelper::GetSeams().currentScene = [] { return Scenes::Finish; };
    AdHelper::GetSeams().setSceneLoading = [this](bool visible) { sceneLoading = visible; };
    AdHelper::GetSeams().openNotice = [this](const AdNoticeData& data) { notices.push_back(data); };
    AdHelper::GetSeams().addDiamonds = [this](int32_t amount) { diamonds += amount; };
    helper->Initialize();
    AdsVorlisk::Instance().SetAdNetwork(network);
    engine().Step(0.1);  // the adapter starts and asks for one ad of each kind
  }
  // Steps 0.1 s frames until `seconds` of real time since start-up.
  void RunTo(double seconds) {
    while (engine().Time().realtimeSinceStartup < seconds - 1e-9) engine().Step(0.1);
  }
  double Now() { return engine().Time().realtimeSinceStartup; }

  std::shared_ptr<SimulatedAdNetwork> network;
  // Null until Start runs, and not deleted by the fixture.
  AdHelper* helper = nullptr;
  bool sceneLoading = false;
  std::vector<AdNoticeData> notices;
  int diamonds = 0;
};

TEST_F(SimulatedAdNetworkTest, LoadsTakeTheirTimeThenTheResultScreensInterstitialWaitsForItsCloseButton) {
  Start({.fillRate = 1, .loadSeconds = 1, .rewardedSeconds = 5, .interstitialCloseDelay = 2});
  // One load is for the interstitial and one for the rewarded ad. They are requested at about 0.1
  // s and take 1 s, so they are absent at 0.9 s and present at 1.2 s.
  EXPECT_EQ(network->PendingLoads(), 2u);
  RunTo(0.9);
  EXPECT_FALSE(AdsVorlisk::Instance().HasInterstitial());
  RunTo(1.2);
  EXPECT_TRUE(AdsVorlisk::Instance().HasInterstitial());
  EXPECT_TRUE(AdsVorlisk::Instance().HasRewardedAd());

  RunTo(61.0);
  helper->ShowInterstitial();
  // The reference is kept while time advances, so later checks see the live state without fetching
  // it again.
  const SimulatedAdState& state = network->State();
  EXPECT_TRUE(state.showing);
  EXPECT_EQ(state.kind, SimulatedAdKind::Interstitial);
  EXPECT_EQ(state.adUnitId, DeploymentSettings::Instance().interstitialAdId);
  EXPECT_FALSE(state.closeAvailable);
  // Shown at 61 s with a 2 s close delay, the ad refuses to close now and accepts it at 63 s.
  EXPECT_FALSE(network->Close());
  RunTo(63.0);
  EXPECT_TRUE(state.closeAvailable);
  ASSERT_TRUE(network->Close());
  EXPECT_FALSE(network->State().showing);
  EXPECT_FLOAT_EQ(helper->InterstitialShownTime(), 63.0f);  // pacing runs from the close
  EXPECT_EQ(network->PendingLoads(), 1u);                    // a fresh one is on its way
}

TEST_F(SimulatedAdNetworkTest, RewardedVideoPaysOnlyWhenItsCountdownRanOut) {
  Start({.fillRate = 1, .loadSeconds = 0.5f, .rewardedSeconds = 5});
  RunTo(1.0);
  int watched = 0;
  helper->ShowRewardVideo(RewardType::Ruby, [&] { ++watched; });
  const SimulatedAdState& state = network->State();
  ASSERT_TRUE(state.showing);
  EXPECT_EQ(state.kind, SimulatedAdKind::Rewarded);
  EXPECT_TRUE(state.closeAvailable);  // a video may always be left
  EXPECT_TRUE(helper->LoadingRewardVideo());
  EXPECT_TRUE(sceneLoading);

  RunTo(5.9);
  // Shown at 1 s with a 5 s countdown, it has 0.1 s left at 5.9 s. The tolerance absorbs rounding
  // from adding up many 0.1 s frames.
  EXPECT_NEAR(state.countdownRemaining, 0.1, 1e-6);
  EXPECT_EQ(watched, 0);
  RunTo(6.0);
  EXPECT_EQ(state.countdownRemaining, 0);
  EXPECT_TRUE(state.rewardEarned);
  // The reward is paid when the countdown ends, not when the overlay closes; a Ruby reward adds 50
  // diamonds.
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(diamonds, 50);
  EXPECT_TRUE(state.showing);  // the overlay stays until the player closes it
  ASSERT_TRUE(network->Close());
  EXPECT_FALSE(sceneLoading);
  // Closing afterwards must not pay a second time.
  EXPECT_EQ(watched, 1);
}

TEST_F(SimulatedAdNetworkTest, VideoClosedEarlyPaysNothing) {
  Start({.fillRate = 1, .loadSeconds = 0, .rewardedSeconds = 5});
  RunTo(1.0);
  int watched = 0, failed = 0;
  helper->ShowRewardVideo(RewardType::Custom, [&] { ++watched; }, [&] { ++failed; });
  RunTo(3.0);
  ASSERT_TRUE(network->Close());
  // The video was left after 2 of its 5 seconds. Running well past 6 s, when the countdown would
  // have ended, shows that no late reward arrives; leaving early isn't reported as a failure
  // either.
  RunTo(10.0);
  EXPECT_EQ(watched, 0);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(helper->LoadingRewardVideo());
  EXPECT_FALSE(helper->SkipNextInterstitial());
}

TEST_F(SimulatedAdNetworkTest, WithoutFillARewardedRequestShowsTheNotice) {
  Start({.fillRate = 0, .loadSeconds = 0.5f});
  RunTo(2.0);
  EXPECT_FALSE(AdsVorlisk::Instance().HasRewardedAd());
  int failed = 0;
  helper->ShowRewardVideo(RewardType::Continue, nullptr, [&] { ++failed; });
  EXPECT_FALSE(network->State().showing);
  ASSERT_EQ(notices.size(), 1u);
  // The failure callback is held until the player confirms the notice, so the caller doesn't
  // continue while it is still open.
  EXPECT_EQ(failed, 0);
  notices[0].OnYesButtonClicked();
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(network->PendingLoads(), 1u);  // and a new load started
}

TEST_F(SimulatedAdNetworkTest, AnAdThatNeverAnswersCanStillBeClosed) {
  // A stall rate of 1 makes each shown ad hang. The interstitial can then be closed at once,
  // despite its 2 s delay.
  Start({.fillRate = 1, .loadSeconds = 0, .rewardedSeconds = 5, .interstitialCloseDelay = 2, .stallRate = 1});
  RunTo(61.0);
  helper->ShowInterstitial();
  EXPECT_TRUE(network->State().stalled);
  EXPECT_TRUE(network->State().closeAvailable);
  ASSERT_TRUE(network->Close());

  int watched = 0;
  helper->ShowRewardVideo(RewardType::Custom, [&] { ++watched; });
  ASSERT_TRUE(network->State().showing);
  // About 19 s pass against a 5 s countdown, so a clock that still ran would have paid by now.
  RunTo(80.0);
  EXPECT_EQ(network->State().countdownRemaining, 5);  // frozen
  EXPECT_EQ(watched, 0);
  ASSERT_TRUE(network->Close());
  EXPECT_FALSE(helper->LoadingRewardVideo());
  EXPECT_FALSE(network->State().showing);
}

TEST_F(SimulatedAdNetworkTest, SettingsComeFromTheDeploymentAndAreClamped) {
  // Works on a copy, so nothing changes until Set stores it. Rates are limited to 0 to 1 (3
  // becomes 1, -0.5 becomes 0), a negative load time becomes 0, and 7 s is within range and kept.
  DeploymentSettings settings = DeploymentSettings::Instance();
  settings.simulatedAdFillRate = 3;
  settings.simulatedAdLoadSeconds = -1;
  settings.simulatedRewardedSeconds = 7;
  settings.simulatedAdStallRate = -0.5f;
  DeploymentSettings::Set(settings);
  const SimulatedAdSettings s = SimulatedAdSettings::FromDeployment();
  EXPECT_EQ(s.fillRate, 1.0f);
  EXPECT_EQ(s.loadSeconds, 0.0f);
  EXPECT_EQ(s.rewardedSeconds, 7.0f);
  EXPECT_EQ(s.stallRate, 0.0f);
}

TEST_F(SimulatedAdNetworkTest, FillRateIsAShareOfLoads) {
  network = SimulatedAdNetwork::Create({.fillRate = 0.25f, .loadSeconds = 0});
  // A fixed seed makes the draw repeatable.
  network->SetSeed(7);
  int filled = 0;
  for (int i = 0; i < 400; ++i)
    network->LoadInterstitial("unit", AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError>) {
      if (ad) ++filled;
    });
  // One step lets the zero-second loads answer before the tally is read. A quarter of 400 is 100
  // expected ads, and the bounds allow 40 either way, more than four standard deviations (about
  // 8.7 each).
  engine().Step(0.1);
  EXPECT_GT(filled, 60);
  EXPECT_LT(filled, 140);
}

}  // namespace
}  // namespace tilefall
