#pragma once
// What the game needs of an ad network SDK: initialise, load an interstitial or a
// rewarded ad for an ad-unit id, and per loaded ad a can-show test, show, destroy
// and full-screen events. The adapter (ads_vorlisk.h) talks to it; the network
// itself is swappable (simulated_ad_network.h on the desktop, scripted_ad_network.h
// for tests).
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tilefall {

struct AdError {
  std::string message;
  const std::string& ToString() const { return message; }
};

// A default ad request: no targeting, no extras.
struct AdRequest {};

// One loaded full-screen ad. The event slots are set by whoever holds the ad and
// called by the network; an empty slot is skipped.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Destroy() = 0;

  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const std::optional<AdError>&)> OnAdFullScreenContentFailed;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  // `onRewardEarned` runs when the player has earned the reward.
  virtual void Show(std::function<void()> onRewardEarned) = 0;
};

class AdNetwork {
 public:
  using InterstitialLoaded = std::function<void(std::shared_ptr<InterstitialAd>, std::optional<AdError>)>;
  using RewardedLoaded = std::function<void(std::shared_ptr<RewardedAd>, std::optional<AdError>)>;

  virtual ~AdNetwork() = default;
  virtual void Initialize(std::function<void()> onComplete) = 0;
  virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded done) = 0;
  virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) = 0;
};

}  // namespace tilefall
