#pragma once
// The region-gated network's ad handler: logs each SDK event and forwards it to
// its optional callback (an empty one is skipped; "available" is only logged).
#include <functional>

#include "services/ads/region_ad_sdk.h"

namespace tilefall {

class WHandlerImpl : public RegionAdHandler {
 public:
  std::function<void()> onAdNotFound;
  std::function<void()> onAdFound;
  std::function<void()> onAdClosed;
  std::function<void(int)> onAdError;
  std::function<void()> onAdDisplayed;

  void OnAdNotAvailable() override;
  void OnAdAvailable() override;
  void OnAdLoaded() override;
  void OnAdClosed() override;
  void OnAdError(int code) override;
  void OnAdDisplayed() override;
};

}  // namespace tilefall
