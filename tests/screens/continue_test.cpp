/*
 * Checks the offer to continue a dead run: its price and texts, its countdown, paying with
 * diamonds, watching a video, and giving up. A test opens a run with OpenRun, and in most of them
 * Offer() then puts that run into the state that waits for an answer and returns the popup. The
 * test acts on the popup, by its methods or by taps on its layout, and reads the outcome from
 * three places: the run's deadStatus, the profile's diamonds and the screen stack.
 */
#include "screens/runend/continue.h"

#include <gtest/gtest.h>

#include "platform/debug.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "run_end_fixture.h"
#include "screens/runend/countdown_view.h"
#include "screens/runend/record_view.h"
#include "screens/runend/result.h"

namespace tilefall {
namespace {

using platform::LogCapture;

class ContinueTest : public testing::RunEndTest {
 protected:
  // The run dies (again) and its death sequence opens the offer.
  Continue& Offer() {
    // Both values are set on each call because an earlier payment leaves deadStatus at REVIVED,
    // and the offer is made only for a run that waits in IDLE.
    OnManagerAccess::State(*run).dead = true;
    OnManagerAccess::Death(*run).deadStatus = DeadStatus::IDLE;
    run->TryToShowContinue();
    auto* offer = Top<Continue>();
    EXPECT_NE(offer, nullptr);
    return *offer;
  }
  // The offer is looked up by name in the stack, while the result must be the top scene to count
  // as open.
  bool OfferOpen() { return stack().IsOpen("Continue"); }
  bool ResultOpen() { return stack().TopSceneName() == "Finish"; }
};

TEST_F(ContinueTest, ShowsPriceTilesToTheNextStarAndTheStarRow) {
  // 30 notes make 10 per star, so with one star the next comes at 2 x 10 = 20 tiles. The row shows
  // one icon more than the stars earned: 1 + 1 = 2.
  OpenRun(/*notes*/ 30, /*nTiles*/ 13, /*nStars*/ 1);
  Continue& offer = Offer();
  EXPECT_EQ(offer.priceToContinue, 5);
  EXPECT_EQ(offer.lbPriceToContinue->text(), "x 5");
  EXPECT_EQ(offer.lbSupportiveMessage->text(), "Only 7 tiles to the next star!");  // 2 x 10 - 13
  EXPECT_EQ(offer.starView->shownCount(), 2);
  EXPECT_EQ(offer.countdown->lbCountdown->text(), "5");
  EXPECT_EQ(offer.countdown->spriteCountdown->fillMethod(), platform::UISprite::FillMethod::Radial360);
}

TEST_F(ContinueTest, ThreeStarsLeaveTheRowOfThreeAsItWas) {
  OpenRun(30, 29, 3);
  Continue& offer = Offer();
  EXPECT_EQ(offer.starView->shownCount(), 0);  // 4 icons asked of 3: untouched
}

TEST_F(ContinueTest, TheCountdownRunningOutFinishesTheRun) {
  OpenRun();
  Continue& offer = Offer();
  // The countdown belongs to the offer, so the loop below reads it only while the offer is open.
  CountdownView* countdown = offer.countdown;
  std::vector<std::string> shown{countdown->lbCountdown->text()};
  float lastFill = 1;
  bool fillFalls = true;
  // At most 60 x 5 + 10 = 310 frames, so an offer that never closes ends in a failed expectation
  // and not in an endless loop.
  for (int frame = 0; frame < 60 * 5 + 10 && OfferOpen(); ++frame) {
    StepFrames(1);
    if (!OfferOpen()) break;
    // A text is noted only when it differs from the last one, which leaves one entry for each
    // number shown.
    if (shown.back() != countdown->lbCountdown->text()) shown.push_back(countdown->lbCountdown->text());
    fillFalls = fillFalls && countdown->spriteCountdown->fillAmount() <= lastFill;
    lastFill = countdown->spriteCountdown->fillAmount();
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  EXPECT_TRUE(fillFalls);
  EXPECT_FALSE(OfferOpen());
  EXPECT_TRUE(ResultOpen());
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(Static::countPSContinuePopup, 0);
}

TEST_F(ContinueTest, PayingRevivesAtFiveTenAndFifteenThenTheFourthDeathFinishes) {
  OpenRun();
  SetDiamonds(100);
  int32_t expected = 100;
  // The price rises by 5 with each revival, so the balance goes 100, 95, 85, 70.
  for (int price : {5, 10, 15}) {
    SCOPED_TRACE(price);
    Continue& offer = Offer();
    EXPECT_EQ(offer.lbPriceToContinue->text(), "x " + std::to_string(price));
    TapWidget(*offer.layout(), "Panel/Pay");
    expected -= price;
    EXPECT_EQ(Diamonds(), expected);
    EXPECT_EQ(StoredProfile()->diamond, expected);  // saved at once, even in gameplay
    EXPECT_EQ(run->runDeath().deadStatus, DeadStatus::REVIVED);
    StepSeconds(0.5);
    EXPECT_FALSE(OfferOpen());
  }
  // The fourth death is set up by hand because Offer() expects a popup, and here the run must go
  // straight to the result.
  OnManagerAccess::Death(*run).deadStatus = DeadStatus::IDLE;
  run->TryToShowContinue();
  EXPECT_FALSE(OfferOpen());
  EXPECT_TRUE(ResultOpen());
}

TEST_F(ContinueTest, ADoubleTapPaysOnce) {
  OpenRun();
  // 20 diamonds would cover a second payment as well, so a balance of 15 shows that the repeat was
  // ignored and not merely refused for lack of diamonds.
  SetDiamonds(20);
  Continue& offer = Offer();
  offer.ContinueGame();
  offer.ContinueGame();
  EXPECT_EQ(Diamonds(), 15);
}

TEST_F(ContinueTest, TooFewDiamondsPauseTheCountdownWithTheReasonShown) {
  OpenRun();
  SetDiamonds(3);
  Continue& offer = Offer();
  TapWidget(*offer.layout(), "Panel/Pay");
  EXPECT_EQ(Diamonds(), 3);
  EXPECT_TRUE(offer.countdown->IsPaused());
  EXPECT_TRUE(offer.lbPauseReason->gameObject().activeInHierarchy());
  EXPECT_EQ(offer.lbPauseReason->text(), platform::Localization::Get(Continue::kNotEnoughKey));
  // Longer than the whole count of five, so a clock still running would have finished the run by
  // now.
  StepSeconds(8);
  EXPECT_TRUE(OfferOpen());  // never resumed: no finish by the clock
  EXPECT_EQ(run->runDeath().deadStatus, DeadStatus::IDLE);

  // 9 covers the first price of 5 and leaves 4; the same offer takes the payment without being
  // opened again.
  SetDiamonds(9);  // e.g. a free video elsewhere
  StepFrames(2);   // the diamond change reaches the offer
  EXPECT_EQ(offer.lbDiamonds->text(), "9");
  TapWidget(*offer.layout(), "Panel/Pay");
  EXPECT_EQ(Diamonds(), 4);
  EXPECT_EQ(run->runDeath().deadStatus, DeadStatus::REVIVED);
}

TEST_F(ContinueTest, APaymentThatCannotBeSavedIsNotGranted) {
  OpenRun();
  SetDiamonds(50);
  Continue& offer = Offer();
  // The profile's file can no longer be written: a folder stands in its place.
  ProfileHelper& profile = ProfileHelper::Instance();
  std::filesystem::remove(ProfilePath());
  // The child folder keeps the one at the profile's path from being empty, so a plain remove
  // cannot clear it away.
  std::filesystem::create_directories(ProfilePath() + "/blocked");
  LogCapture log;
  offer.ContinueGame();
  // The balance in memory must be back at 50 too, or the player would lose diamonds without being
  // revived.
  EXPECT_EQ(profile.CurrentDiamond(), 50);
  EXPECT_EQ(run->runDeath().deadStatus, DeadStatus::IDLE);
  EXPECT_TRUE(OfferOpen());
  EXPECT_EQ(offer.pauseReason(), platform::Localization::Get(Continue::kSaveFailedKey));
  EXPECT_TRUE(log.ContainsSubstring("could not be saved"));
}

TEST_F(ContinueTest, AWatchedVideoRevivesForFree) {
  OpenRun();
  SetDiamonds(50);
  Continue& offer = Offer();
  TapWidget(*offer.layout(), "Panel/Video");
  EXPECT_EQ(network->RewardedShows(), 1);
  EXPECT_EQ(Diamonds(), 50);
  EXPECT_EQ(run->runDeath().deadStatus, DeadStatus::REVIVED);
  StepSeconds(0.5);
  EXPECT_FALSE(OfferOpen());
}

TEST_F(ContinueTest, AFailedVideoLeavesTheOfferPausedAndSaysWhy) {
  OpenRun();
  Continue& offer = Offer();
  // Closed early; the next ad finds no fill, so the second request fails.
  network->SetRewardedFill(false);
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::ClosedWithoutReward);
  offer.WatchRewardVideo();
  EXPECT_TRUE(offer.countdown->IsPaused());
  EXPECT_EQ(run->runDeath().deadStatus, DeadStatus::IDLE);
  // Closing the ad early only pauses the offer; the notice is kept for the request that finds no
  // ad.
  EXPECT_TRUE(notices.empty());
  offer.WatchRewardVideo();
  ASSERT_EQ(notices.size(), 1u);
  notices.back().OnYesButtonClicked();  // the player closes the notice
  EXPECT_EQ(offer.pauseReason(), platform::Localization::Get(Continue::kVideoFailedKey));
  StepSeconds(6);
  EXPECT_TRUE(OfferOpen());
  EXPECT_EQ(run->runDeath().deadStatus, DeadStatus::IDLE);
  // Giving up must still work while the countdown is paused.
  offer.FinishGame();
  EXPECT_TRUE(ResultOpen());
}

TEST_F(ContinueTest, AVideoEndingAfterTheOfferClosedDoesNothing) {
  OpenRun();
  Continue& offer = Offer();
  // The ad stays on screen until CloseRewarded is called, which lets the offer close first.
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::StaysOpen);
  offer.WatchRewardVideo();
  stack().PressBackKey();  // gives up while the ad hangs
  StepFrames(2);
  ASSERT_TRUE(ResultOpen());
  // The ad ends with its reward earned, yet the run is already finished: the late callback must
  // neither revive it nor add a screen over the result.
  EXPECT_TRUE(network->CloseRewarded(true));
  StepFrames(2);
  EXPECT_TRUE(ResultOpen());
  EXPECT_EQ(stack().StackSize(), 1u);
}

TEST_F(ContinueTest, EveryWayOfGivingUpOpensTheResultOnce) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    OpenRun();
    Continue& offer = Offer();
    if (way == 0) TapWidget(*offer.layout(), "Panel/GiveUp");
    if (way == 1) stack().PressBackKey();
    // Both calls come before a frame is stepped, so the second meets an offer that is still
    // closing.
    if (way == 2) {
      offer.FinishGame();
      offer.FinishGame();
    }
    StepFrames(2);
    EXPECT_TRUE(ResultOpen());
    EXPECT_EQ(stack().StackSize(), 1u);
    // The result screen must have been handed the run, not just opened.
    EXPECT_TRUE(Top<Result>()->hasRun());
  }
}

TEST_F(ContinueTest, AnOfferWithoutARunWaitingClosesItselfWithAnError) {
  OpenRun();
  {
    LogCapture log;
    // No run is passed along, so the offer has nothing to act on and is gone after one frame.
    SceneManager::Instance().OpenPopup(Scenes::Continue);
    StepFrames(1);
    EXPECT_FALSE(OfferOpen());
    EXPECT_TRUE(log.Contains("Continue: opened without a run waiting to continue; closing"));
  }
  {
    // Here a run is passed, but MOVING is not a state that waits for an answer.
    OnManagerAccess::Death(*run).deadStatus = DeadStatus::MOVING;
    LogCapture log;
    SceneManager::Instance().OpenPopup(Scenes::Continue, std::any(run));
    // Six seconds outlast the count of five, so a countdown left running would show up as a
    // finished run.
    StepSeconds(6);
    EXPECT_FALSE(OfferOpen());
    EXPECT_EQ(run->runDeath().deadStatus, DeadStatus::MOVING);  // not revived
    EXPECT_EQ(stack().TopSceneName(), "OnManager");          // nor finished
    EXPECT_TRUE(log.ContainsSubstring("without a run waiting"));
  }
}

}  // namespace
}  // namespace tilefall
