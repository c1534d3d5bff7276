#pragma once
// What the region-gated ad network's SDK offers: initialise, load an ad and show
// it, each answered through an ad handler's events. Quellin (ads_quellin.h) uses
// it for players in the countries its configuration lists.
#include <memory>

namespace tilefall {

// The SDK's events about one load or show.
class RegionAdHandler {
 public:
  virtual ~RegionAdHandler() = default;
  virtual void OnAdNotAvailable() = 0;
  virtual void OnAdAvailable() = 0;
  virtual void OnAdLoaded() = 0;
  virtual void OnAdClosed() = 0;
  virtual void OnAdError(int code) = 0;
  virtual void OnAdDisplayed() = 0;
};

class RegionAdSdk {
 public:
  virtual ~RegionAdSdk() = default;
  virtual void Init() = 0;
  // The handler must outlive the request (the adapter owns both of its handlers).
  virtual void LoadAd(RegionAdHandler& handler) = 0;
  virtual bool CanShowAd() const = 0;
  virtual void ShowAd(RegionAdHandler& handler) = 0;
};

// The SDK where none is wired in: every load finds no ad.
class UnfilledRegionAdSdk : public RegionAdSdk {
 public:
  void Init() override {}
  void LoadAd(RegionAdHandler& handler) override { handler.OnAdNotAvailable(); }
  bool CanShowAd() const override { return false; }
  void ShowAd(RegionAdHandler& handler) override { handler.OnAdNotAvailable(); }
};

}  // namespace tilefall
