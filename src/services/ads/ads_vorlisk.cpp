/*
 * Runs the load, show and reload cycle for one interstitial and one rewarded ad. Start initialises
 * the network, whose completion requests both ads; a load result is stored and its event slots
 * wired, a show uses it up, and its close or failure event requests the next. Callbacks that use
 * this object check alive_ first and do nothing once it is destroyed. Results for the game go
 * through AdHelper::Instance(), looked up at each event because there may be no manager.
 */
#include "services/ads/ads_vorlisk.h"

#include "platform/debug.h"
#include "platform/device.h"
#include "services/ads/ad_helper.h"
#include "core/config/deployment_settings.h"
#include "services/ads/simulated_ad_network.h"

namespace tilefall {

AdsVorlisk::AdsVorlisk()
    : interstitialAdId(DeploymentSettings::Instance().interstitialAdId),
      rewardedAdId(DeploymentSettings::Instance().rewardedAdId) {}

void AdsVorlisk::Start() {
  started_ = true;
  InitializeSdk();
}

// The flag covers the time between this call and the object's deletion; after deletion the weak
// pointers to alive_ expire.
void AdsVorlisk::OnDestroy() { *alive_ = false; }

// The old ads are destroyed while the network that made them is still held. Before Start the new
// network is only stored; afterwards it is initialised here. After a null network, the next
// Network() call creates the simulated one.
void AdsVorlisk::SetAdNetwork(std::shared_ptr<AdNetwork> network) {
  if (interstitialAd) interstitialAd->Destroy();
  if (rewardedAd) rewardedAd->Destroy();
  interstitialAd = nullptr;
  rewardedAd = nullptr;
  isLoadingInterstitialAd = false;
  isLoadingRewardedAd = false;
  sdkInitialized_ = false;
  network_ = std::move(network);
  if (started_) InitializeSdk();
}

AdNetwork& AdsVorlisk::Network() {
  if (!network_) network_ = SimulatedAdNetwork::Create(SimulatedAdSettings::FromDeployment());
  return *network_;
}

// The ids are read when a load starts, so an ad already loaded or loading keeps its old one.
void AdsVorlisk::SetAdUnitIds(std::string interstitialId, std::string rewardedId) {
  interstitialAdId = std::move(interstitialId);
  rewardedAdId = std::move(rewardedId);
}

void AdsVorlisk::InitializeSdk() {
  std::weak_ptr<bool> alive = alive_;
  AdNetwork* network = &Network();
  network->Initialize([this, alive, network] {
    // A completion from a network replaced in the meantime is ignored, or it would mark the new
    // one initialised. Network() has stored the pointer before this runs, so the test also passes
    // when Initialize completes inside the call.
    if (alive.expired() || !*alive.lock() || network != network_.get()) return;
    sdkInitialized_ = true;
    RequestInterstitialAd();
    RequestRewardedAd();
  });
}

// --- Interstitial ---

bool AdsVorlisk::ShouldRequestInterstitialAd() const {
  if (!interstitialAd) return true;
  // A held ad that can still show is kept. One that no longer can is replaced only if no load is
  // in flight and the device has a network.
  return !interstitialAd->CanShowAd() && !isLoadingInterstitialAd &&
         platform::Device::internetReachability() != platform::NetworkReachability::NotReachable;
}

void AdsVorlisk::RequestInterstitialAd() {
  if (!ShouldRequestInterstitialAd()) return;
  isLoadingInterstitialAd = true;
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd = nullptr;
  std::weak_ptr<bool> alive = alive_;
  Network().LoadInterstitial(interstitialAdId, AdRequest{},
                               [this, alive](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                                 if (alive.expired() || !*alive.lock()) return;
                                 HandleInterstitialAdResult(std::move(ad), std::move(error));
                               });
}

void AdsVorlisk::HandleInterstitialAdResult(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
  isLoadingInterstitialAd = false;
  if (!ad || error) return;  // the next show request starts a new load
  interstitialAd = std::move(ad);
  std::weak_ptr<bool> alive = alive_;
  interstitialAd->OnAdFullScreenContentClosed = [this, alive] {
    if (!alive.expired() && *alive.lock()) OnInterstitialAdFullScreenContentClosed();
  };
  interstitialAd->OnAdFullScreenContentFailed = [this, alive](const std::optional<AdError>& e) {
    if (!alive.expired() && *alive.lock()) OnInterstitialAdFullScreenContentFailed(e);
  };
}

// Without a showable ad this call shows nothing: it only asks for one for a later call, even if
// the load answers at once.
void AdsVorlisk::ShowInterstitial() {
  if (interstitialAd && interstitialAd->CanShowAd()) {
    auto ad = interstitialAd;  // the ad may be replaced while it shows
    ad->Show();
  } else {
    RequestInterstitialAd();
  }
}

void AdsVorlisk::OnInterstitialAdFullScreenContentClosed() {
  if (AdHelper* helper = AdHelper::Instance()) helper->OnInterstitialClosed();
  RequestInterstitialAd();
}

void AdsVorlisk::OnInterstitialAdFullScreenContentFailed(const std::optional<AdError>& error) {
  Debug::LogError("Interstitial ad failed to open full screen content with error : " +
                  (error ? error->ToString() : std::string()));
  RequestInterstitialAd();
}

// --- Rewarded ---

bool AdsVorlisk::ShouldRequestRewardedAd() const {
  if (!rewardedAd) return true;
  return !rewardedAd->CanShowAd() && !isLoadingRewardedAd &&
         platform::Device::internetReachability() != platform::NetworkReachability::NotReachable;
}

void AdsVorlisk::RequestRewardedAd() {
  if (!ShouldRequestRewardedAd()) return;
  isLoadingRewardedAd = true;
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd = nullptr;
  std::weak_ptr<bool> alive = alive_;
  Network().LoadRewarded(rewardedAdId, AdRequest{},
                           [this, alive](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                             if (alive.expired() || !*alive.lock()) return;
                             HandleRewardedAdResult(std::move(ad), std::move(error));
                           });
}

void AdsVorlisk::HandleRewardedAdResult(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
  isLoadingRewardedAd = false;
  if (!ad || error) return;
  rewardedAd = std::move(ad);
  std::weak_ptr<bool> alive = alive_;
  auto live = [alive] { return !alive.expired() && *alive.lock(); };
  rewardedAd->OnAdFullScreenContentOpened = [this, live] {
    if (live()) OnRewardedAdFullScreenContentOpened();
  };
  rewardedAd->OnAdFullScreenContentClosed = [this, live] {
    if (live()) OnRewardedAdFullScreenContentClosed();
  };
  rewardedAd->OnAdFullScreenContentFailed = [this, live](const std::optional<AdError>& e) {
    if (live()) OnRewardedAdFullScreenContentFailed(e);
  };
}

void AdsVorlisk::ShowRewardVideo() {
  if (rewardedAd && rewardedAd->CanShowAd()) {
    // The close event can arrive inside Show and make RequestRewardedAd drop the member; this copy
    // keeps the ad alive until Show returns.
    auto ad = rewardedAd;
    // Captures nothing from the adapter, so a reward earned after the close event, or after this
    // component is gone, can still reach the manager.
    ad->Show([] {
      if (AdHelper* helper = AdHelper::Instance()) helper->OnRewardVideoWatched();
    });
    return;
  }
  // The manager hears of the failure now; the load that follows serves a later request.
  if (AdHelper* helper = AdHelper::Instance()) helper->OnRewardVideoFailed();
  RequestRewardedAd();
}

void AdsVorlisk::OnRewardedAdFullScreenContentOpened() {
  if (AdHelper* helper = AdHelper::Instance()) {
    helper->SetLoadingRewardVideo(true);
    helper->ShowVideoRewardAdsProgress();
  }
}

void AdsVorlisk::OnRewardedAdFullScreenContentClosed() {
  if (AdHelper* helper = AdHelper::Instance()) {
    helper->HideVideoRewardAdsProgress();
    helper->OnRewardVideoClosed();
  }
  RequestRewardedAd();
}

void AdsVorlisk::OnRewardedAdFullScreenContentFailed(const std::optional<AdError>& error) { RequestRewardedAd(); }

}  // namespace tilefall
