#pragma once
// The region-gated interstitial provider. It is active only for players whose
// geolocation country is in the configuration's `listRegionQuellin`; it shows
// interstitials and no rewarded videos.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "services/ads/ads_provider.h"
#include "services/ads/region_ad_sdk.h"
#include "services/ads/w_handler_impl.h"

namespace tilefall {

class AdsQuellin : public AdsProvider {
 public:
  static constexpr double kGeolocationPollSeconds = 0.5;

  // Without an SDK, one that never fills stands in.
  explicit AdsQuellin(std::shared_ptr<RegionAdSdk> sdk = nullptr);

  std::string Name() const override { return "Quellin"; }
  platform::Routine Initialize() override;
  void OnApplicationPaused(bool isPaused) override {}
  void OnEnabled() override {}
  void ShowInterstitial() override { ShowAds(); }
  void ShowRewardVideo() override {}
  bool IsInterstitialReady() const override { return active; }
  bool IsRewardVideoReady() const override { return false; }

  void Init();
  void RequestAds();
  void ShowAds();
  void OnAdNotFound();
  void OnAdFound();
  void OnAdClosed();
  void OnAdError(int code);
  void OnAdDisplayed();

  bool Active() const { return active; }
  bool AdsLoaded() const { return adsLoaded; }

  // The geolocation result and the configuration, which live above this layer.
  // Filled by the composition root and tests; a world reset empties them.
  struct Seams {
    std::function<bool()> geolocationLoaded;            // unset: never loaded
    std::function<std::string()> countryCode;           // the geolocation's country code
    std::function<std::vector<std::string>()> listRegionQuellin;  // unset: the configuration's default
    TILEFALL_SEAMS(AdsQuellin, geolocationLoaded, countryCode, listRegionQuellin)
  };
  static Seams& GetSeams();

 private:
  std::shared_ptr<RegionAdSdk> sdk_;
  bool active = false;
  bool adsLoaded = false;
  WHandlerImpl handlerImplLoad;
  WHandlerImpl handlerImpl;
};

}  // namespace tilefall
