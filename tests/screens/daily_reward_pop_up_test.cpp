/*
 * Checks the daily reward popup: the amounts it shows, the ways to claim them, and the flight of
 * the claimed diamonds to the menu's counter. The tests share one path: a stored claim of the day
 * before decides today's step, CheckToday opens the popup, and a claim changes the profile at once
 * while the popup closes some time later. The first two fixtures build the popup by hand from bare
 * labels, the second of them adding a scripted ad network. The last two take it from its layout,
 * alone and then over the menu layer.
 */
#include "screens/popups/daily_reward_pop_up.h"

#include <gtest/gtest.h>

#include "profile/daily_reward_test_support.h"
#include "platform/game_object.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/ui_label.h"
#include "services/ads/ad_helper.h"
#include "services/ads/ads_vorlisk.h"
#include "services/ads/scripted_ad_network.h"
#include "screens/run_end_scenes.h"
#include "screens/home/count_up_label.h"
#include "screens/home/diamond_flight.h"
#include "screens/home/main_menu_controller.h"
#include "screens/home_scenes.h"

namespace tilefall {
namespace {

using platform::ScreenStackManager;
using platform::UILabel;

// The popup is put together here from plain objects, so these tests cover its logic without
// depending on its layout.
class DailyRewardPopUpTest : public testing::DailyRewardWorldTest {
 protected:
  void SetUp() override {
    DailyRewardWorldTest::SetUp();
    // The builder runs again whenever the scene is opened, so `popup` then points to the new
    // instance. A pointer kept from an earlier opening must not be used.
    platform::SceneRegistry::Instance().Register("Reward_", [this](platform::Scene& s) {
      platform::GameObject* root = s.CreateObject("Reward_");
      popup = root->AddComponent<DailyRewardPopUp>();
      auto label = [root](const char* name, platform::GameObject* parent = nullptr) {
        return (parent ? parent : root)->AddChild(name)->AddComponent<UILabel>();
      };
      // The amounts are children of these two objects, so switching off an object hides its number
      // with it.
      popup->diamondsToday = root->AddChild("diamondsToday");
      popup->livesToday = root->AddChild("livesToday");
      popup->diamondsTodayText = label("amount", popup->diamondsToday);
      popup->livesTodayText = label("amount", popup->livesToday);
      popup->tomorrow = root->AddChild("tomorrow");
      popup->diamondsTomorrowText = label("diamondsTomorrow", popup->tomorrow);
      popup->livesTomorrowText = label("livesTomorrow", popup->tomorrow);
    });
    SceneManager::Instance().OpenScene(Scenes::Music_);
  }
  // A profile that claimed yesterday at `index`, and the popup opened by CheckToday.
  void OpenAfterClaimAt(int index) {
    // The number after the underscore is the step claimed yesterday, and today's is the next one.
    // An index of 2 therefore opens step 3, which gives 80 diamonds and 3 lives.
    StoreClaim("2025-06-14T20:00:00_" + std::to_string(index));
    Fresh().CheckToday();
    ASSERT_TRUE(ScreenStackManager::Instance().IsOpen("Reward_"));
  }
  bool Open() const { return ScreenStackManager::Instance().IsOpen("Reward_"); }
  // Asks for the state in the hierarchy, so a label under a hidden parent counts as hidden
  // although it is active itself.
  static bool Shown(const UILabel* label) { return label->gameObject().activeInHierarchy(); }

  DailyRewardPopUp* popup = nullptr;
};

TEST_F(DailyRewardPopUpTest, ShowsTodayAndTomorrow) {
  OpenAfterClaimAt(2);
  EXPECT_EQ(popup->diamondsTodayText->text(), "+80");
  EXPECT_EQ(popup->livesTodayText->text(), "+3");
  EXPECT_TRUE(Shown(popup->livesTodayText));
  EXPECT_EQ(popup->diamondsToday->localPosition().x, 0);  // the fixture's place beside the lives
  EXPECT_TRUE(popup->tomorrow->activeSelf());
  EXPECT_EQ(popup->diamondsTomorrowText->text(), "+100");
  EXPECT_EQ(popup->livesTomorrowText->text(), "+3");
  EXPECT_TRUE(Shown(popup->livesTomorrowText));
}

TEST_F(DailyRewardPopUpTest, HidesLivesOfZeroAndAMissingTomorrow) {
  OpenAfterClaimAt(0);  // today index 1: 40 diamonds, no lives; tomorrow 60, no lives
  EXPECT_EQ(popup->diamondsTodayText->text(), "+40");
  EXPECT_FALSE(Shown(popup->livesTodayText));
  EXPECT_FALSE(popup->livesToday->activeSelf());  // the heart goes with its number
  EXPECT_GT(popup->diamondsToday->localPosition().x, 0);  // the diamonds alone move to the middle
  EXPECT_TRUE(popup->tomorrow->activeSelf());
  EXPECT_FALSE(Shown(popup->livesTomorrowText));
  // Closing with false takes the popup off the stack at once, so the next one can be opened
  // without stepping time.
  ScreenStackManager::Instance().CloseTop(false);

  // Step 6 has none after it, so the whole block for tomorrow is hidden, not just its lives.
  OpenAfterClaimAt(5);  // the last step
  EXPECT_EQ(popup->diamondsTodayText->text(), "+140");
  EXPECT_FALSE(popup->tomorrow->activeSelf());
}

TEST_F(DailyRewardPopUpTest, BackKeyClaimsTheSingleRewardAndCloses) {
  OpenAfterClaimAt(2);
  ProfileHelper& profile = ProfileHelper::Instance();
  const int32_t diamonds = profile.CurrentDiamond();
  // The back key counts as a plain claim, so a player who dismisses the popup does not lose the
  // day's reward.
  ScreenStackManager::Instance().PressBackKey();
  EXPECT_EQ(profile.CurrentDiamond(), diamonds + 80);
  // The claim is settled before the closing animation has run; the half second below is only for
  // the popup to go.
  EXPECT_FALSE(DailyRewardManager::Instance().Claimable());
  StepSeconds(0.5);
  EXPECT_FALSE(Open());  // closed, and not opened again
}

TEST_F(DailyRewardPopUpTest, ClaimButtonClaimsOnce) {
  // A claim at 3 makes today step 4, worth 100 diamonds.
  OpenAfterClaimAt(3);
  const int32_t diamonds = ProfileHelper::Instance().CurrentDiamond();
  popup->Claim();
  StepSeconds(0.5);
  EXPECT_FALSE(Open());
  EXPECT_EQ(ProfileHelper::Instance().CurrentDiamond(), diamonds + 100);
}

class DailyRewardPopUpAdsTest : public DailyRewardPopUpTest {
 protected:
  // The order matters: the ad manager is initialised first, then given the network, and the engine
  // is stepped so that an ad is loaded before a test asks for one.
  void SetUp() override {
    DailyRewardPopUpTest::SetUp();
    network = std::make_shared<ScriptedAdNetwork>();
    AdHelper* ads = AdHelper::CreateManager();
    ads->Initialize();
    AdsVorlisk::Instance().SetAdNetwork(network);
    engine().Step(0.5);  // the network initialises and loads its ads
  }
  // Shared with the ad service, so a test can script outcomes and end an ad while the service
  // holds the same network.
  std::shared_ptr<ScriptedAdNetwork> network;
};

TEST_F(DailyRewardPopUpAdsTest, WatchedVideoDoublesTheDiamonds) {
  OpenAfterClaimAt(2);
  ProfileHelper& profile = ProfileHelper::Instance();
  const int32_t diamonds = profile.CurrentDiamond(), lives = profile.CurrentLife();
  // The outcome is set before ClaimX2 because the scripted ad plays to its end inside that call,
  // and the profile is read right after it.
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::Watched);
  popup->ClaimX2();
  EXPECT_EQ(network->RewardedShows(), 1);
  // Only the diamonds are doubled: 2 x 80 = 160, while the lives stay at the plain 3.
  EXPECT_EQ(profile.CurrentDiamond(), diamonds + 160);
  EXPECT_EQ(profile.CurrentLife(), lives + 3);
  StepSeconds(0.5);
  EXPECT_FALSE(Open());
}

TEST_F(DailyRewardPopUpAdsTest, VideoNotWatchedLeavesThePopupOpen) {
  OpenAfterClaimAt(2);
  const int32_t diamonds = ProfileHelper::Instance().CurrentDiamond();
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::ClosedWithoutReward);
  popup->ClaimX2();
  StepSeconds(0.5);
  EXPECT_TRUE(Open());
  // The day's reward stays open after an ad closed early, so the player can still take the plain
  // claim or try another video.
  EXPECT_TRUE(DailyRewardManager::Instance().Claimable());
  EXPECT_EQ(ProfileHelper::Instance().CurrentDiamond(), diamonds);
}

TEST_F(DailyRewardPopUpAdsTest, AVideoThatEndsAfterThePopupWentStillPays) {
  OpenAfterClaimAt(2);
  const int32_t diamonds = ProfileHelper::Instance().CurrentDiamond();
  // Keeps the ad running past the popup's life, so the reward has to be paid by something that
  // does not need the popup.
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::StaysOpen);
  popup->ClaimX2();
  ScreenStackManager::Instance().CloseTop(false);  // the popup is gone meanwhile
  ASSERT_FALSE(Open());
  // From here on `popup` may no longer be used; the checks read the profile and the stack instead.
  ASSERT_TRUE(network->CloseRewarded(true));
  EXPECT_EQ(ProfileHelper::Instance().CurrentDiamond(), diamonds + 160);
  EXPECT_FALSE(Open());
}

}  // namespace
}  // namespace tilefall

namespace tilefall {
namespace {

// The popup as the game builds it, from its layout.
class DailyRewardLayoutTest : public testing::DailyRewardWorldTest {
 protected:
  void SetUp() override {
    DailyRewardWorldTest::SetUp();
    RegisterRunEndScenes();
    SceneManager::Instance().OpenScene(Scenes::Music_);
  }
};

TEST_F(DailyRewardLayoutTest, TheLayoutShowsTheRewardsAndTheClaimButtonPaysOnce) {
  StoreClaim("2025-06-14T20:00:00_2");
  Fresh().CheckToday();
  // The cast gives null if another screen is on top, which the assertion below reports before the
  // popup is used.
  auto* popup = dynamic_cast<DailyRewardPopUp*>(ScreenStackManager::Instance().Top());
  ASSERT_NE(popup, nullptr);
  StepFrames(1);
  EXPECT_EQ(popup->diamondsTodayText->text(), "+80");
  EXPECT_EQ(popup->livesTodayText->text(), "+3");
  EXPECT_EQ(popup->diamondsTomorrowText->text(), "+100");
  ProfileHelper& profile = ProfileHelper::Instance();
  const int32_t diamonds = profile.CurrentDiamond();
  popup->Claim();
  popup->Claim();  // a double tap
  // 80 and not 160: the second call finds the reward already claimed.
  EXPECT_EQ(profile.CurrentDiamond(), diamonds + 80);
  StepSeconds(0.5);
  EXPECT_FALSE(ScreenStackManager::Instance().IsOpen("Reward_"));
}

}  // namespace
}  // namespace tilefall

namespace tilefall {
namespace {

// The popup from its layout over the menu layer: the claim's diamonds fly to the
// top bar's counter.
class DailyRewardMomentTest : public testing::DailyRewardWorldTest {
 protected:
  // The scenes are registered before they are opened by name. The menu layer gets two frames to
  // build before its controller and the diamond flight are looked up.
  void SetUp() override {
    DailyRewardWorldTest::SetUp();
    RegisterRunEndScenes();
    RegisterHomeScenes();
    SceneManager::Instance().OpenScene(Scenes::Music_);
    ScreenStackManager::Instance().LoadMenuLayer(GetSceneName(Scenes::Menu));
    StepFrames(2);
    menu = dynamic_cast<MainMenuController*>(ScreenStackManager::Instance().MenuLayer());
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->diamondFlight, nullptr);
  }
  bool Open() const { return ScreenStackManager::Instance().IsOpen("Reward_"); }
  MainMenuController* menu = nullptr;
};

TEST_F(DailyRewardMomentTest, TheClaimedDiamondsLeaveThePopupBeforeItGoesAndLandOnTheBalance) {
  StoreClaim("2025-06-14T20:00:00_2");  // today 80 diamonds
  Fresh().CheckToday();
  auto* popup = dynamic_cast<DailyRewardPopUp*>(ScreenStackManager::Instance().Top());
  ASSERT_NE(popup, nullptr);
  StepFrames(1);
  ProfileHelper& profile = ProfileHelper::Instance();
  const int32_t before = profile.CurrentDiamond();
  // The counter has to start at the old balance, or the later checks could not tell a delayed
  // counter from a wrong one.
  ASSERT_EQ(menu->lbDiamond->text(), std::to_string(before));
  popup->Claim();
  popup->Claim();  // a double tap pays once
  // The profile is paid at once; only the counter on screen waits for the diamonds to arrive.
  EXPECT_EQ(profile.CurrentDiamond(), before + 80);
  DiamondFlight& flight = *menu->diamondFlight;

  // The moment plays in the popup: the diamonds burst out of it while it stays.
  StepSeconds(DiamondFlight::kBurstSeconds / 2);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(flight.flying());
  EXPECT_GT(flight.diamondsInFlight(), 0);
  // The counter lags behind the profile here: it still shows the old balance while the 80 are
  // already stored.
  EXPECT_EQ(menu->lbDiamond->text(), std::to_string(before));
  ScreenStackManager::Instance().PressBackKey();  // the back key in the moment claims nothing more
  EXPECT_EQ(profile.CurrentDiamond(), before + 80);

  // Once they have left it, the popup goes; they fly on to the counter.
  StepSeconds(DiamondFlight::DepartureSeconds() + ScreenStackManager::kCloseAnimationSeconds);
  EXPECT_FALSE(Open());
  // The flight belongs to the menu layer and not to the popup, so it outlives the popup's closing.
  EXPECT_TRUE(flight.flying());
  // The full flight time for 80 diamonds is counted from this point, well after the start, with a
  // second to spare, so the last one has landed.
  StepSeconds(DiamondFlight::DurationSeconds(80) + 1);
  EXPECT_FALSE(flight.flying());
  EXPECT_EQ(menu->lbDiamond->text(), std::to_string(before + 80));
  EXPECT_EQ(profile.CurrentDiamond(), before + 80);
  EXPECT_FALSE(Open());  // not opened again
}

}  // namespace
}  // namespace tilefall
