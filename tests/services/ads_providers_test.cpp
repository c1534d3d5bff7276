// The registry's providers: the region-gated Quellin and the never-ready Tarnwell.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/config/deployment_settings.h"
#include "platform/debug.h"
#include "services/ads/ad_helper.h"
#include "services/ads/ads_quellin.h"
#include "services/ads/ads_tarnwell.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::LogCapture;

// A region SDK whose loads and shows the test answers.
class FakeRegionSdk : public RegionAdSdk {
 public:
  void Init() override { ++inits; }
  // Does not answer the request but keeps the handler's address, so the test decides when and how
  // the load ends by calling the handler itself. The pointer is not owned and is valid only as
  // long as the adapter behind it.
  void LoadAd(RegionAdHandler& handler) override {
    ++loads;
    loadHandler = &handler;
  }
  bool CanShowAd() const override { return canShow; }
  void ShowAd(RegionAdHandler& handler) override {
    ++shows;
    showHandler = &handler;
  }
  int inits = 0, loads = 0, shows = 0;
  // Stays true in these tests, so a refusal to show comes from the adapter's own record of whether
  // an ad was loaded, not from the SDK.
  bool canShow = true;
  // Load and show handlers are kept apart because the adapter wires them differently: an error on
  // the load handler is only logged, while the show handler here delivers the displayed and closed
  // calls.
  RegionAdHandler* loadHandler = nullptr;
  RegionAdHandler* showHandler = nullptr;
};

// Both seams read the fixture fields at each call, so a test can let the geolocation arrive
// halfway through initialisation by setting geoLoaded. The country is in lower case on purpose,
// since the adapter has to normalise it before comparing or logging it.
class AdsProvidersTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    helper = AdHelper::CreateManager();
    AdsQuellin::GetSeams().geolocationLoaded = [this] { return geoLoaded; };
    AdsQuellin::GetSeams().countryCode = [this] { return country; };
  }
  AdHelper* helper = nullptr;
  bool geoLoaded = false;
  std::string country = "us";
};

// Follows one adapter through its life: it waits for the country, is listed, refuses a show,
// loads, shows, closes and meets errors. The load count is the thread to follow: 1 at start, 2
// after the refused show, 3 after the close and 4 after the adapter's own error handler.
TEST_F(AdsProvidersTest, QuellinWaitsForTheCountryThenServesListedRegionsOnly) {
  auto sdk = std::make_shared<FakeRegionSdk>();
  auto quellin = std::make_shared<AdsQuellin>(sdk);
  LogCapture log;
  helper->AddAdsProvider(quellin);
  StepSeconds(1.2);
  EXPECT_TRUE(log.Contains("Ads - Initializing Quellin"));
  EXPECT_FALSE(log.Contains("Ads - Quellin Initialized"));

  geoLoaded = true;
  StepSeconds(0.6);  // the next 0.5 s poll sees it
  EXPECT_TRUE(log.Contains("Ads - Quellin is active for US"));
  EXPECT_TRUE(log.Contains("Ads - Quellin Initialized"));
  EXPECT_TRUE(log.Contains("Ads - 1/1 provider(s) Initialized"));
  EXPECT_TRUE(log.Contains("Ads - Listed Quellin as an interstitial provider"));
  // Listed although its first load has not been answered: readiness means the region is served,
  // not that an ad is on hand.
  EXPECT_EQ(helper->InterstitialProviderCount(), 1);
  EXPECT_EQ(helper->RewardVideoProviderCount(), 0);
  EXPECT_EQ(sdk->inits, 1);
  EXPECT_EQ(sdk->loads, 1);
  EXPECT_TRUE(log.Contains("Ads - QuellinRequestAds"));

  // Not loaded yet: the show falls through and a new load starts.
  helper->TestInterstitial();
  EXPECT_TRUE(log.Contains("Ads - QuellinManager.Can't Show"));
  EXPECT_TRUE(log.Contains("Ads - Cannot open interstitial from Quellin"));
  EXPECT_EQ(sdk->loads, 2);

  sdk->loadHandler->OnAdLoaded();
  EXPECT_TRUE(log.Contains("Ads - (Quellin) an ad in loaded, ready to be shown"));
  EXPECT_TRUE(quellin->AdsLoaded());
  helper->TestInterstitial();
  EXPECT_EQ(sdk->shows, 1);
  // The loaded mark is cleared by the show itself, not by the close, so the same ad cannot be
  // offered twice.
  EXPECT_FALSE(quellin->AdsLoaded());
  sdk->showHandler->OnAdDisplayed();
  EXPECT_TRUE(log.Contains("Ads - QuellinManager.QuellinonAdDisplayed"));
  StepSeconds(2.0);
  sdk->showHandler->OnAdClosed();
  EXPECT_TRUE(log.Contains("Ads - QuellinManager.QuellinonAdClosed"));
  EXPECT_TRUE(log.Contains("Ads - Interstitial closed"));
  EXPECT_EQ(sdk->loads, 3);

  // The load handler has no error callback wired: an error is only logged.
  sdk->loadHandler->OnAdError(7);
  EXPECT_TRUE(log.Contains("Ads - QuellinonAdError"));
  EXPECT_EQ(sdk->loads, 3);
  // The adapter's own error handler reloads and falls through.
  quellin->OnAdError(7);
  EXPECT_EQ(sdk->loads, 4);
  EXPECT_TRUE(log.Contains("Ads - QuellinManager.QuellinonAdError"));
  sdk->loadHandler->OnAdNotAvailable();
  EXPECT_TRUE(log.Contains("Ads - QuellinManager.onAdNotFound"));
  EXPECT_FALSE(quellin->AdsLoaded());
}

// Each case builds its own adapter. "vn" against {"VN"} is active, so letter case does not matter.
// VN with no list given is off and "de" is on, which shows the default list at work. In the last
// case the country would match, but reading the list throws, so the failure alone turns the
// adapter off.
TEST_F(AdsProvidersTest, QuellinStaysOffOutsideItsRegionsAndOnAFailure) {
  struct Case {
    std::string country;
    std::vector<std::string> regions;
    bool throws;
    bool active;
  };
  const std::vector<Case> cases = {
      {"de", {}, false, true},         // the configuration's default list
      {"VN", {}, false, false},
      {"vn", {"VN"}, false, true},
      {"US", {"US"}, true, false},
  };
  // Set before the routines start, so none of them waits on the 0.5 s poll and two frames are
  // enough.
  geoLoaded = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.country);
    country = c.country;
    // An empty list in the table stands for no override: the seam is cleared, which also removes
    // the one left by the case before.
    if (c.regions.empty()) {
      AdsQuellin::GetSeams().listRegionQuellin = nullptr;
    } else {
      // Copies the case instead of referring to it, because the seam outlives this pass of the
      // loop.
      AdsQuellin::GetSeams().listRegionQuellin = [c]() -> std::vector<std::string> {
        if (c.throws) throw std::runtime_error("configuration gone");
        return c.regions;
      };
    }
    auto sdk = std::make_shared<FakeRegionSdk>();
    AdsQuellin quellin(sdk);
    int initialized = 0;
    quellin.OnInitialized = [&] { ++initialized; };
    LogCapture log;
    helper->StartRoutine(quellin.Initialize());
    StepFrames(2);
    EXPECT_EQ(quellin.Active(), c.active);
    EXPECT_EQ(quellin.IsInterstitialReady(), c.active);
    EXPECT_EQ(sdk->inits, c.active ? 1 : 0);
    // The adapter must report even when it stays off or its setup fails. The manager counts these
    // reports, so a silent provider would keep the registry from completing.
    EXPECT_EQ(initialized, 1);
    if (!c.active && !c.throws) {
      EXPECT_TRUE(log.ContainsSubstring("Ads - Quellin won't be used for "));
    }
  }
}

// Stores the arguments before throwing, so the test can check what was passed to a start that then
// fails.
class ThrowingTarnwellSdk : public TarnwellSdk {
 public:
  void Init(const std::string& appKey, const std::string& userId) override {
    key = appKey;
    user = userId;
    throw std::runtime_error("no such SDK");
  }
  std::string key, user;
};

// The SDK is started in the adapter's constructor, so the key and user can be checked before the
// adapter is registered. It still counts as initialised, 1/1, but appears in neither provider
// list.
TEST_F(AdsProvidersTest, TarnwellInitialisesFromTheDeploymentButIsNeverReady) {
  auto sdk = std::make_shared<ThrowingTarnwellSdk>();
  auto tarnwell = std::make_shared<AdsTarnwell>(sdk);  // a failing SDK start is ignored
  EXPECT_EQ(sdk->key, DeploymentSettings::Instance().tarnwellAppKey);
  EXPECT_EQ(sdk->user, DeploymentSettings::Instance().tarnwellUserId);
  EXPECT_EQ(tarnwell->Placements(), (std::vector<std::string>{"A1", "B1", "C1", "D1"}));

  LogCapture log;
  helper->AddAdsProvider(tarnwell);
  StepFrames(2);
  EXPECT_TRUE(log.Contains("Ads - Initializing Tarnwell"));
  EXPECT_TRUE(log.Contains("Ads - 1/1 provider(s) Initialized"));
  EXPECT_EQ(helper->InterstitialProviderCount(), 0);
  EXPECT_EQ(helper->RewardVideoProviderCount(), 0);

  tarnwell->OnRewardedVideoAvailabilityChanged(true);
  EXPECT_TRUE(log.Contains("Ads - Tarnwell rewarded video ready = True"));
  tarnwell->OnInterstitialClosedEvent();
  EXPECT_TRUE(log.Contains("Ads - Tarnwell interstitial closed"));
  EXPECT_TRUE(log.Contains("Ads - Interstitial closed"));  // forwarded to the manager
}

}  // namespace
}  // namespace tilefall
