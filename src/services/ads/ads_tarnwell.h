#pragma once
// A further ad provider that never reports itself ready: it initialises its SDK
// with the deployment's app key and user id (ignoring failures), logs the SDK's
// events and forwards the two close events to its owner.
#include <memory>
#include <string>
#include <vector>

#include "services/ads/ads_provider.h"
#include "services/ads/tarnwell_sdk.h"

namespace tilefall {

class AdsTarnwell : public AdsProvider {
 public:
  // Without an SDK, one that does nothing stands in.
  explicit AdsTarnwell(std::shared_ptr<TarnwellSdk> sdk = nullptr);

  std::string Name() const override { return "Tarnwell"; }
  platform::Routine Initialize() override;
  void OnApplicationPaused(bool isPaused) override {}
  void OnEnabled() override {}
  void ShowInterstitial() override {}
  void ShowRewardVideo() override {}
  bool IsInterstitialReady() const override { return initialized; }
  bool IsRewardVideoReady() const override { return initialized; }

  // --- The SDK's events ---
  void OnInterstitialReady();
  void OnInterstitialShown();
  void OnInterstitialClicked();
  void OnInterstitialOpened();
  void OnInterstitialClosedEvent();
  void OnInterstitialRewarded();
  void OnRewardedVideoAvailabilityChanged(bool available);
  void OnRewardedVideoOpened();
  void OnRewardedVideoClosedEvent();
  void OnRewardedVideoStarted();
  void OnRewardedVideoEnded();

  // Settings, from the deployment settings.
  const std::string& AppKey() const { return appKey_; }
  const std::string& UserId() const { return userId_; }
  const std::vector<std::string>& Placements() const { return placements_; }

 private:
  std::shared_ptr<TarnwellSdk> sdk_;
  std::string appKey_;
  std::string userId_;
  std::vector<std::string> placements_;
  bool initialized = false;
};

}  // namespace tilefall
