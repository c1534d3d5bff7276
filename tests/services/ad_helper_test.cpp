/*
 * Drives the ad manager against a scripted ad network on a manual clock. The fixture creates the
 * manager, points its seams at lambdas that record into fixture fields, initialises it, attaches
 * the network through AdsVorlisk and steps half a second so that both ads are loaded before a test
 * body starts. A test then moves the clock, scripts how the next ad ends, calls a show method, and
 * reads the outcome from the network's counters, the captured log, the recorded analytics events
 * and the fixture fields. The registry tests near the end bypass that network and add
 * ScriptedProvider objects, which report back through the provider callbacks.
 */
#include "services/ads/ad_helper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config/deployment_settings.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "services/ads/ads_vorlisk.h"
#include "services/analytics/engine_analytics.h"
#include "services/ads/scripted_ad_network.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::LogCapture;

class AdHelperTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    network = std::make_shared<ScriptedAdNetwork>();
    helper = AdHelper::CreateManager();
    ASSERT_NE(helper, nullptr);
    // The seam lambdas capture the fixture and read its fields when called, so a test can change
    // currentScene between two triggers and the manager sees the new value at the next one. They
    // are valid no longer than this fixture object.
    AdHelper::GetSeams().currentScene = [this] { return currentScene; };
    AdHelper::GetSeams().setSceneLoading = [this](bool visible) { sceneLoading.push_back(visible); };
    AdHelper::GetSeams().hideStackLoading = [this] { ++stackHides; };
    AdHelper::GetSeams().openNotice = [this](const AdNoticeData& data) { notices.push_back(data); };
    // The prefix separates localised text from a raw key: a notice built from the key alone would
    // read "pu_rewardloadfailed_title" and fail the comparison with "L:pu_rewardloadfailed_title".
    AdHelper::GetSeams().localize = [](const std::string& key) { return "L:" + key; };
    AdHelper::GetSeams().addDiamonds = [this](int32_t amount) { diamonds += amount; };
    helper->Initialize();
    AdsVorlisk::Instance().SetAdNetwork(network);
    engine().Step(0.5);  // the adapter starts, initialises the network and loads both ads
  }

  // Steps one frame that ends exactly at `seconds` of real time.
  void StepTo(double seconds) { engine().Step(seconds - engine().Time().realtimeSinceStartup); }

  // Matches the exact name over the whole retained list. Nothing in this suite clears that list,
  // so a count covers everything since the test's world was set up, not just the latest call.
  int Events(const std::string& name) const {
    int n = 0;
    for (const auto& e : EngineAnalytics::Instance().RecentEvents())
      if (e.name == name) ++n;
    return n;
  }
  // Later matches overwrite earlier ones, so the newest event wins. The pointer refers into the
  // analytics service's own list and is null when the name was not logged, which is why callers
  // assert on it before reading parameters.
  const AnalyticsEvent* LastEvent(const std::string& name) const {
    const AnalyticsEvent* found = nullptr;
    for (const auto& e : EngineAnalytics::Instance().RecentEvents())
      if (e.name == name) found = &e;
    return found;
  }

  std::shared_ptr<ScriptedAdNetwork> network;
  // Not owned by the fixture: the object belongs to the engine's world, and
  // OneManagerServesTheProcess destroys it there. The pointer must not be used after that.
  AdHelper* helper = nullptr;
  // Finish lets interstitials through, so tests start unblocked; OnManager is the gameplay scene
  // that blocks them.
  Scenes currentScene = Scenes::Finish;
  // Keeps the order of the calls as well as their number: true raises the loading cover, false
  // lowers it, so {true, false} is one complete show and hide.
  std::vector<bool> sceneLoading;
  int stackHides = 0;
  std::vector<AdNoticeData> notices;
  int diamonds = 0;
};

TEST_F(AdHelperTest, AdapterLoadsOneAdOfEachKindAtStart) {
  EXPECT_EQ(network->Initializations(), 1);
  EXPECT_EQ(network->InterstitialLoadRequests(), 1);
  EXPECT_EQ(network->RewardedLoadRequests(), 1);
  // The unit ids come from the deployment settings.
  EXPECT_EQ(network->LastInterstitialUnitId(), DeploymentSettings::Instance().interstitialAdId);
  EXPECT_EQ(network->LastRewardedUnitId(), DeploymentSettings::Instance().rewardedAdId);
  EXPECT_EQ(network->LastInterstitialUnitId().size(), 38u);
  // AdsVorlisk is attached directly and is not a registry entry. The provider counts rise through
  // AddAdsProvider, so zero here is right even though a rewarded ad has been requested.
  EXPECT_EQ(helper->RewardVideoProviderCount(), 0);
}

// The wait left is 60 s minus the time since the last close, with launch counting as time 0. At 30
// s that leaves 30 s, at 60 s it leaves 0 and the ad shows. After the close at 70 s the next one
// is due at 130 s, so a trigger at 100.5 s still has 29.5 s to wait.
TEST_F(AdHelperTest, InterstitialWaitsSixtySecondsFromLaunchAndFromTheLastClose) {
  LogCapture log;
  StepTo(30.0);
  helper->ShowInterstitial();
  EXPECT_TRUE(log.Contains("Ads - Intersitial should wait for 30s more"));
  EXPECT_EQ(network->InterstitialShows(), 0);
  // A trigger refused by the pacing rule leaves no analytics event, so the pacing check has to
  // come before the event is sent.
  EXPECT_EQ(Events("Fullscreen Ad Triggered"), 0);

  StepTo(60.0);  // a wait of exactly 0 passes
  helper->ShowInterstitial();
  EXPECT_EQ(network->InterstitialShows(), 1);
  EXPECT_EQ(Events("Fullscreen Ad Triggered"), 1);

  StepTo(70.0);
  // The scripted interstitial stays open until the test closes it. The ten seconds between show
  // and close prove which one starts the wait: counted from the show at 60 s, the next ad would
  // already be due at 120 s.
  ASSERT_TRUE(network->CloseInterstitial());
  EXPECT_TRUE(log.Contains("Ads - Interstitial closed"));
  EXPECT_FLOAT_EQ(helper->InterstitialShownTime(), 70.0f);
  EXPECT_EQ(Events("Fullscreen Ad Shown"), 0);  // no registry provider is current
  EXPECT_EQ(network->InterstitialLoadRequests(), 2);  // a fresh one after the close

  StepTo(100.5);
  log.Clear();
  helper->ShowInterstitial();
  EXPECT_TRUE(log.Contains("Ads - Intersitial should wait for 29.5s more"));
  EXPECT_EQ(network->InterstitialShows(), 1);

  StepTo(130.0);
  helper->ShowInterstitial();
  EXPECT_EQ(network->InterstitialShows(), 2);
}

// "Fullscreen Ad Triggered" measures attempts that passed the checks, not ads displayed: with no
// ad on hand the event is still sent, nothing is shown, and the attempt is used to request a new
// ad.
TEST_F(AdHelperTest, TriggerWithoutALoadedAdStillCountsAndStartsALoad) {
  network->SetInterstitialFill(false);
  AdsVorlisk::Instance().SetAdNetwork(network);  // start over without an ad on hand
  // Read after the network is attached again, so requests made up to that point stay out of the
  // comparison.
  const int loads = network->InterstitialLoadRequests();
  StepTo(61.0);
  helper->ShowInterstitial();
  EXPECT_EQ(network->InterstitialShows(), 0);
  EXPECT_EQ(network->InterstitialLoadRequests(), loads + 1);
  EXPECT_EQ(Events("Fullscreen Ad Triggered"), 1);
}

// The scene check must come before the skip flag is consumed. In the other order the blocked call
// during gameplay would use up the skip, and the first trigger back in Finish would show an ad.
TEST_F(AdHelperTest, GameplayBlocksTheTriggerWithoutUsingUpTheSkip) {
  LogCapture log;
  StepTo(61.0);
  helper->SkipNextInterstitialTrigger();
  currentScene = Scenes::OnManager;
  helper->ShowInterstitial();
  EXPECT_TRUE(log.Contains("Ads - Avoid showing ad in gameplay"));
  EXPECT_TRUE(helper->SkipNextInterstitial());

  currentScene = Scenes::Finish;
  helper->ShowInterstitial();
  EXPECT_TRUE(log.Contains("Ads - Skip interstitial"));
  EXPECT_FALSE(helper->SkipNextInterstitial());
  EXPECT_EQ(network->InterstitialShows(), 0);

  // The flag was spent by the call before, and the clock stands past the 60 s launch wait, so
  // nothing holds this trigger back.
  helper->ShowInterstitial();
  EXPECT_EQ(network->InterstitialShows(), 1);
}

// A video watched to its reward sets the same one-shot flag that SkipNextInterstitialTrigger sets.
// The scripted network answers inside ShowRewardVideo, so the flag can be checked without stepping
// a frame. The first interstitial trigger clears it and the second one shows.
TEST_F(AdHelperTest, AWatchedVideoSkipsTheNextInterstitialOnce) {
  StepTo(61.0);
  helper->ShowRewardVideo(RewardType::Custom);
  EXPECT_TRUE(helper->SkipNextInterstitial());
  helper->ShowInterstitial();
  EXPECT_EQ(network->InterstitialShows(), 0);
  helper->ShowInterstitial();
  EXPECT_EQ(network->InterstitialShows(), 1);
}

// A failed show takes a different path from a close: it requests a replacement, making two loads
// with the one from the start, but leaves the shown time at 0. The failure therefore does not
// begin another 60 s wait.
TEST_F(AdHelperTest, InterstitialThatFailsToOpenLogsTheErrorAndReloads) {
  LogCapture log;
  StepTo(61.0);
  network->FailNextInterstitialShow("display error 3");
  helper->ShowInterstitial();
  EXPECT_TRUE(log.Contains("Interstitial ad failed to open full screen content with error : display error 3"));
  EXPECT_EQ(network->InterstitialLoadRequests(), 2);
  EXPECT_FLOAT_EQ(helper->InterstitialShownTime(), 0.0f);  // pacing only counts closed ads
}

// Closing an ad while offline requests nothing and keeps the used ad, so HasInterstitial stays
// true although that ad cannot be shown again. Once the network is back, the trigger at 140 s
// passes the pacing check, finds the ad unusable and turns into a load: two requests in total,
// still one show.
TEST_F(AdHelperTest, WithoutInternetAUsedAdIsNotReloadedButAMissingOneIs) {
  StepTo(61.0);
  platform::Device::SetInternetReachability(platform::NetworkReachability::NotReachable);
  helper->ShowInterstitial();
  network->CloseInterstitial();
  EXPECT_EQ(network->InterstitialLoadRequests(), 1);  // the used ad is still held
  EXPECT_TRUE(AdsVorlisk::Instance().HasInterstitial());

  platform::Device::SetInternetReachability(platform::NetworkReachability::ReachableViaCarrierDataNetwork);
  StepTo(140.0);
  helper->ShowInterstitial();
  EXPECT_EQ(network->InterstitialLoadRequests(), 2);
  EXPECT_EQ(network->InterstitialShows(), 1);
}

// One row of the reward table: the type asked for and the diamonds it should add, which is 0 for
// the types whose requester grants its own reward in the callback.
struct RewardCase {
  RewardType type;
  int32_t expectedDiamonds;
};

TEST_F(AdHelperTest, WatchedVideoCreditsDiamondsOnlyForRubyThenCallsBack) {
  // Supplies the Ruby amount. The value 75 is returned for each request, so the zeros expected for
  // the other types prove that the type decides the credit, not the amount.
  AdHelper::GetSeams().videoAdsReward = [] { return 75; };
  const std::vector<RewardCase> cases = {
      {RewardType::Ruby, 75}, {RewardType::Custom, 0}, {RewardType::Continue, 0}, {RewardType::Energy, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(RewardTypeName(c.type));
    LogCapture log;
    diamonds = 0;
    sceneLoading.clear();
    stackHides = 0;
    int watched = 0, failed = 0;
    // Starts at -1, a value no case expects, so a callback that did not run cannot be mistaken for
    // one that ran with 0 diamonds. The balance is copied inside the callback because reading it
    // afterwards could not show which came first.
    int32_t diamondsWhenCalledBack = -1;
    helper->ShowRewardVideo(
        c.type,
        [&] {
          ++watched;
          diamondsWhenCalledBack = diamonds;
        },
        [&] { ++failed; });
    EXPECT_TRUE(log.Contains("Ads - Trigger rewarded video for: " + RewardTypeName(c.type)));
    EXPECT_EQ(diamonds, c.expectedDiamonds);
    EXPECT_EQ(watched, 1);
    EXPECT_EQ(diamondsWhenCalledBack, c.expectedDiamonds);  // credited before the callback
    EXPECT_EQ(failed, 0);
    EXPECT_FALSE(helper->LoadingRewardVideo());
    // The cover must come down again on success, otherwise the player would be left behind the
    // loading screen after the video.
    EXPECT_EQ(sceneLoading, (std::vector<bool>{true, false}));
    EXPECT_GE(stackHides, 1);
    ASSERT_NE(LastEvent("Reward Video Watched"), nullptr);
    EXPECT_EQ(*LastEvent("Reward Video Watched")->parameters->Find("provider"), AnalyticsValue("Vorlisk"));
    EXPECT_TRUE(notices.empty());
  }
  EXPECT_EQ(network->RewardedShows(), 4);
  EXPECT_EQ(network->RewardedLoadRequests(), 5);  // one at start, one after each close
}

// Null callbacks must be skipped without losing the credit. This test sets no videoAdsReward
// source, so the amount comes from the manager's default.
TEST_F(AdHelperTest, RubyWithoutCallbacksAddsTheDefaultReward) {
  helper->ShowRewardVideo(RewardType::Ruby, nullptr, nullptr);
  EXPECT_EQ(diamonds, AdHelper::kDefaultVideoAdsReward);
}

// With no video to open, the failure callback is handed to the notice instead of being run at
// once. The requester therefore learns of the failure when the player presses the button, and the
// failed attempt also requests a new video for the next try.
TEST_F(AdHelperTest, NoVideoAvailableShowsTheNoticeWhoseButtonRunsTheFailureCallback) {
  network->SetRewardedFill(false);
  AdsVorlisk::Instance().SetAdNetwork(network);
  const int loads = network->RewardedLoadRequests();
  LogCapture log;
  int watched = 0, failed = 0;
  helper->ShowRewardVideo(RewardType::Continue, [&] { ++watched; }, [&] { ++failed; });

  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].message, "L:pu_rewardloadfailed_title");
  EXPECT_EQ(notices[0].messageYes, "L:pu_rewardloadfailed_btn_ok");
  EXPECT_EQ(failed, 0);  // only once the player presses the button
  notices[0].OnYesButtonClicked();
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(watched, 0);

  EXPECT_TRUE(log.Contains("Ads - Cannot open rewarded video"));
  EXPECT_TRUE(log.Contains("Ads - Opening rewarded video completely failed "));
  ASSERT_NE(LastEvent("Reward Video Failed"), nullptr);
  EXPECT_EQ(LastEvent("Reward Video Failed")->parameters->Entries(),
            (std::vector<AnalyticsParameters::Entry>{{"reason", "Cannot load"}}));
  // A single false: the request fails before a video opens, so the cover is lowered as a
  // precaution but was not raised by this call.
  EXPECT_EQ(sceneLoading, std::vector<bool>{false});
  EXPECT_EQ(stackHides, 1);
  EXPECT_EQ(network->RewardedLoadRequests(), loads + 1);
  EXPECT_EQ(diamonds, 0);
}

// An open video locks out further requests. If the second call replaced the stored type, closing
// the Custom video would pay out Ruby diamonds, so the type and the callbacks of the first request
// must survive. The refused caller gets neither its success nor its failure callback.
TEST_F(AdHelperTest, RequestWhileAVideoIsOpenIsIgnored) {
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::StaysOpen);
  int first = 0, second = 0, secondFailed = 0;
  helper->ShowRewardVideo(RewardType::Custom, [&] { ++first; });
  ASSERT_TRUE(helper->LoadingRewardVideo());
  LogCapture log;
  helper->ShowRewardVideo(RewardType::Ruby, [&] { ++second; }, [&] { ++secondFailed; });
  // Compares a substring without the type name, so a trigger logged for any reward type would be
  // caught.
  EXPECT_FALSE(log.ContainsSubstring("Ads - Trigger rewarded video"));
  EXPECT_EQ(network->RewardedShows(), 1);

  network->CloseRewarded(true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second + secondFailed, 0);
  EXPECT_EQ(diamonds, 0);  // the open request was Custom
  EXPECT_EQ(helper->TypeReward(), RewardType::Custom);
}

// Three endings that must not pay: closed before the reward, reward reported after the close, and
// failure to open. The close settles the request, so a reward arriving later finds nothing to
// credit. Ruby is used because it is the type that would show a wrong payment in the diamond
// count.
TEST_F(AdHelperTest, VideoEndingWithoutTheRewardPaysNothing) {
  struct Case {
    ScriptedRewardedOutcome outcome;
    const char* label;
  };
  for (const Case& c : {Case{ScriptedRewardedOutcome::ClosedWithoutReward, "closed early"},
                        Case{ScriptedRewardedOutcome::RewardAfterClose, "reward after the close"},
                        Case{ScriptedRewardedOutcome::FailsToShow, "fails to open"}}) {
    SCOPED_TRACE(c.label);
    network->SetNextRewardedOutcome(c.outcome);
    const int loads = network->RewardedLoadRequests();
    int watched = 0, failed = 0;
    helper->ShowRewardVideo(RewardType::Ruby, [&] { ++watched; }, [&] { ++failed; });
    EXPECT_EQ(watched, 0);
    EXPECT_EQ(failed, 0);  // the requester hears nothing until it asks again
    EXPECT_EQ(diamonds, 0);
    // The request must be released after each of these endings. A flag left set would make the
    // manager ignore the next round of the loop and later requests.
    EXPECT_FALSE(helper->LoadingRewardVideo());
    EXPECT_FALSE(helper->SkipNextInterstitial());
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(network->RewardedLoadRequests(), loads + 1);
  }
  EXPECT_EQ(Events("Reward Video Watched"), 0);
}

// TimeOutVideoReward sends its failure event as soon as the routine starts, then waits ten
// seconds. At 9.9 s the video is still open; at 10.1 s it is given up, the request is released and
// the notice appears.
TEST_F(AdHelperTest, TimeOutReportsAtOnceAndClosesAStuckVideoAfterTenSeconds) {
  network->SetNextRewardedOutcome(ScriptedRewardedOutcome::StaysOpen);
  int watched = 0;
  helper->ShowRewardVideo(RewardType::Custom, [&] { ++watched; });
  ASSERT_TRUE(helper->LoadingRewardVideo());
  // Drops the true recorded when the video opened, so the later comparison covers what the
  // time-out does.
  sceneLoading.clear();

  LogCapture log;
  helper->StartRoutine(helper->TimeOutVideoReward(1));
  ASSERT_NE(LastEvent("Reward Video Failed"), nullptr);
  EXPECT_EQ(*LastEvent("Reward Video Failed")->parameters->Find("reason"), AnalyticsValue("Time-out"));

  StepSeconds(9.9);
  EXPECT_TRUE(notices.empty());
  EXPECT_TRUE(helper->LoadingRewardVideo());
  StepSeconds(0.2);
  // The word at the end tells whether a video was still open when the wait ran out: True here,
  // False in the next test, where none had been requested.
  EXPECT_TRUE(log.Contains("Ads - Loading rewarded video time out True"));
  EXPECT_FALSE(helper->LoadingRewardVideo());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].message, "L:pu_rewardloadfailed_title");
  notices[0].OnYesButtonClicked();  // does nothing
  EXPECT_EQ(sceneLoading, (std::vector<bool>{false, false}));

  // The time-out has already ended the request, so the reward from the late close must not reach
  // the callback.
  network->CloseRewarded(true);  // the stuck ad finally answers: too late
  EXPECT_EQ(watched, 0);
}

// The number passed in is a ticket, and a routine acts at the end of its wait if its ticket is
// still the latest. Ticket 1 would expire at 10 s and ticket 2 at 15 s. At 10.5 s the first has
// run out silently, and at 15.5 s the second reports.
TEST_F(AdHelperTest, NewerTimeOutTicketSilencesTheOlderOne) {
  LogCapture log;
  helper->StartRoutine(helper->TimeOutVideoReward(1));
  StepSeconds(5.0);
  helper->StartRoutine(helper->TimeOutVideoReward(2));
  StepSeconds(5.5);
  EXPECT_FALSE(log.ContainsSubstring("Ads - Loading rewarded video time out"));
  StepSeconds(5.0);
  EXPECT_TRUE(log.Contains("Ads - Loading rewarded video time out False"));
  EXPECT_TRUE(notices.empty());  // nothing was open
  // Both routines count here, because the event is sent at the start of the wait, before the
  // ticket is compared.
  EXPECT_EQ(Events("Reward Video Failed"), 2);
}

// The first manager keeps the instance when a second one is created. The duplicate goes away over
// the following frames, so the object count is checked after stepping. Destroying the survivor
// makes Instance return null straight away, with a log line instead of a crash.
TEST_F(AdHelperTest, OneManagerServesTheProcess) {
  AdHelper::CreateManager();
  EXPECT_EQ(AdHelper::Instance(), helper);
  StepFrames(2);  // the second manager removes itself and is let go
  EXPECT_EQ(engine().FindObjectsOfType<AdHelper>(true).size(), 1u);
  EXPECT_EQ(AdHelper::Instance(), helper);

  engine().Destroy(&helper->gameObject());
  LogCapture log;
  EXPECT_EQ(AdHelper::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("Adhelper instance is null, is this an error?"));
}

// Uses no fixture, so no manager is ever created after the reset and Instance must cope with an
// empty world.
TEST(AdHelperWithoutWorld, InstanceIsNoneAfterAReset) {
  platform::Engine::ResetWorld();
  LogCapture log;
  EXPECT_EQ(AdHelper::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("Adhelper instance is null, is this an error?"));
}

// A registry provider whose readiness and calls the test controls.
class ScriptedProvider : public AdsProvider {
 public:
  ScriptedProvider(std::string name, bool interstitial, bool rewarded)
      : name_(std::move(name)), interstitial_(interstitial), rewarded_(rewarded) {}
  std::string Name() const override { return name_; }
  // Reports one frame after it starts, so initialisation is truly asynchronous and a test must
  // step frames before it looks at the registry. The manager counts providers by this callback.
  platform::Routine Initialize() override {
    co_await platform::NextFrame();
    Call(OnInitialized);
  }
  void OnApplicationPaused(bool isPaused) override { pauses.push_back(isPaused); }
  void OnEnabled() override {}
  // The failure is reported from inside the show call, so the manager's move to the next provider
  // happens before TestInterstitial returns.
  void ShowInterstitial() override {
    ++interstitialShows;
    if (failInterstitial) Call(OnInterstitialFailed);
  }
  void ShowRewardVideo() override {}
  // Fixed at construction and separate from failInterstitial: a provider can be listed as ready
  // and still fail when asked to show, which is the case the fall-through needs.
  bool IsInterstitialReady() const override { return interstitial_; }
  bool IsRewardVideoReady() const override { return rewarded_; }

  int interstitialShows = 0;
  bool failInterstitial = false;
  std::vector<bool> pauses;

 private:
  std::string name_;
  bool interstitial_, rewarded_;
};

// Quellin is added first but the configured order puts Tarnwell first, so the order of
// registration must not decide. "Other" matches no added provider and is logged and passed over.
// Both can show interstitials but only Tarnwell is built with rewarded video, which gives the
// counts 2 and 1.
TEST_F(AdHelperTest, RegistryListsProvidersInPreferredOrderAndFallsThrough) {
  auto quellin = std::make_shared<ScriptedProvider>("Quellin", true, false);
  auto tarnwell = std::make_shared<ScriptedProvider>("Tarnwell", true, true);
  AdHelper::GetSeams().adsProvidersOrder = [] { return std::vector<std::string>{"Tarnwell", "Other", "Quellin"}; };
  LogCapture log;
  helper->AddAdsProvider(quellin);
  helper->AddAdsProvider(tarnwell);
  StepFrames(2);

  EXPECT_TRUE(log.Contains("Ads - 1/2 provider(s) Initialized"));
  EXPECT_TRUE(log.Contains("Ads - 2/2 provider(s) Initialized"));
  EXPECT_TRUE(log.Contains("Ads - Ads provider Other won't be used"));
  EXPECT_TRUE(log.Contains("Ads - Listed Tarnwell as a rewarded video provider"));
  EXPECT_EQ(helper->InterstitialProviderCount(), 2);
  EXPECT_EQ(helper->RewardVideoProviderCount(), 1);

  // Tarnwell is asked first and fails, and the manager moves its index on to Quellin within the
  // same call.
  tarnwell->failInterstitial = true;
  helper->TestInterstitial();
  EXPECT_TRUE(log.Contains("Ads - Test interstitial from Tarnwell"));
  EXPECT_TRUE(log.Contains("Ads - Cannot open interstitial from Tarnwell"));
  EXPECT_TRUE(log.Contains("Ads - Try to open interstitial from Quellin"));
  EXPECT_EQ(quellin->interstitialShows, 1);

  // The index now points at Quellin: its close reports it as the shown provider.
  quellin->OnInterstitialClosed();
  ASSERT_NE(LastEvent("Fullscreen Ad Shown"), nullptr);
  EXPECT_EQ(*LastEvent("Fullscreen Ad Shown")->parameters->Find("provider"), AnalyticsValue("Quellin"));

  // The pause is passed on to registered providers, and Quellin must hear of it exactly once.
  engine().SetApplicationPaused(true);
  EXPECT_EQ(quellin->pauses, std::vector<bool>{true});
}

// With nothing registered, the provider name in the log is blank, and the move to the next index
// must stop at the end of the list instead of reading past it.
TEST_F(AdHelperTest, RegistryFallThroughPastTheEndStops) {
  LogCapture log;
  helper->OnInterstitialFailed();  // empty registry
  EXPECT_TRUE(log.Contains("Ads - Cannot open interstitial from "));
  EXPECT_TRUE(log.Contains("Ads - Opening interstitial completely failed"));
  helper->TestInterstitial();
  EXPECT_TRUE(log.Contains("Ads - There is no interstitial provider"));
}

}  // namespace
}  // namespace tilefall
