#pragma once
// The adapter to the ad network the game uses. It keeps one interstitial and one
// rewarded ad loaded and loads a fresh one after each use, and reports to the ad
// manager (ad_helper.h) when ads open, close, fail or earn their reward.
#include <memory>
#include <string>

#include "platform/singleton.h"
#include "services/ads/ad_network_sdk.h"

namespace tilefall {

class AdsVorlisk : public platform::SingletonMono<AdsVorlisk> {
 public:
  static constexpr const char* kProviderName = "Vorlisk";

  AdsVorlisk();  // takes the ad-unit ids from the deployment settings

  // The network to use. Without one, the simulated network of the desktop build
  // (simulated_ad_network.h, tuned by the deployment settings) stands in. Setting
  // a network after start initialises it at once.
  void SetAdNetwork(std::shared_ptr<AdNetwork> network);
  AdNetwork& Network();  // the set network, or the stand-in
  bool HasAdNetwork() const { return network_ != nullptr; }
  void SetAdUnitIds(std::string interstitialAdId, std::string rewardedAdId);
  const std::string& InterstitialAdId() const { return interstitialAdId; }
  const std::string& RewardedAdId() const { return rewardedAdId; }

  void RequestInterstitialAd();
  bool ShouldRequestInterstitialAd() const;
  void HandleInterstitialAdResult(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error);
  void ShowInterstitial();
  void OnInterstitialAdFullScreenContentClosed();
  void OnInterstitialAdFullScreenContentFailed(const std::optional<AdError>& error);

  void RequestRewardedAd();
  bool ShouldRequestRewardedAd() const;
  void HandleRewardedAdResult(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error);
  void ShowRewardVideo();
  void OnRewardedAdFullScreenContentOpened();
  void OnRewardedAdFullScreenContentClosed();
  void OnRewardedAdFullScreenContentFailed(const std::optional<AdError>& error);

  bool HasInterstitial() const { return interstitialAd != nullptr; }
  bool HasRewardedAd() const { return rewardedAd != nullptr; }
  bool sdkInitialized() const { return sdkInitialized_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void InitializeSdk();

  std::shared_ptr<AdNetwork> network_;  // declared first: the ads below go before it
  std::shared_ptr<InterstitialAd> interstitialAd;
  std::shared_ptr<RewardedAd> rewardedAd;
  bool isLoadingRewardedAd = false;
  bool isLoadingInterstitialAd = false;
  std::string interstitialAdId;
  std::string rewardedAdId;
  bool started_ = false;
  bool sdkInitialized_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // guards network callbacks after destruction
};

}  // namespace tilefall
