#pragma once
// The ad manager. It shows an interstitial when the result screen opens (paced to
// one per 60 s of real time, never during gameplay, skippable once), and rewarded
// videos on request: it credits diamonds itself for `Ruby`, calls the requester
// back when the reward is earned, and shows a notice when no video is available.
// Ads come from the adapter `AdsVorlisk`; the provider registry below is empty
// unless providers are added.
//
// The screens, the profile, the configuration and the localisation table are
// reached through the manager's seams.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/navigation/scenes.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/seams.h"
#include "services/ads/ads_provider.h"
#include "services/ads/reward_type.h"

namespace tilefall {

// What the "Notice" popup shows: a message and one button running an action.
struct AdNoticeData {
  std::string message;
  std::string messageYes;
  std::function<void()> OnYesButtonClicked;
};

class AdHelper : public platform::Component {
 public:
  static constexpr float kInterstitialInterval = 60.0f;  // seconds of real time between interstitials
  static constexpr double kRewardTimeOut = 10.0;         // seconds of game time of the time-out routine
  static constexpr int32_t kDefaultVideoAdsReward = 50;

  // The process-wide manager; none (with an error logged) when there is none.
  static AdHelper* Instance();
  // Makes the manager on a new scene object that outlives scene changes.
  static AdHelper* CreateManager();
  ~AdHelper() override;

  void Initialize();
  void ShowInterstitial();
  void SkipNextInterstitialTrigger() { skipNextInterstitial = true; }
  void ShowRewardVideo(RewardType type, std::function<void()> onWatched = nullptr,
                       std::function<void()> onFailed = nullptr);

  // Called by the adapter.
  void OnRewardVideoWatched();
  void OnRewardVideoClosed();
  void OnRewardVideoFailed();
  void OnInterstitialClosed();

  bool LoadingRewardVideo() const { return openingRewardVideo; }
  void SetLoadingRewardVideo(bool opening) { openingRewardVideo = opening; }
  int RewardVideoProviderCount() const { return static_cast<int>(rewardVideoProviders.size()); }

  // Provider registry.
  void AddAdsProvider(std::shared_ptr<AdsProvider> provider);
  void OnAdsProviderInitialized();
  void OnInterstitialFailed();
  void TestInterstitial();
  int InterstitialProviderCount() const { return static_cast<int>(interstitialProviders.size()); }

  // The rewarded time-out, a routine to start on this manager: reports the
  // failure, waits kRewardTimeOut s and, unless a newer ticket replaced
  // `countIndex`, closes a rewarded ad still marked open and shows the notice.
  platform::Routine TimeOutVideoReward(int countIndex);

  // The scene navigation's loading overlay over a rewarded ad.
  void ShowVideoRewardAdsProgress();
  void HideVideoRewardAdsProgress();

  // State, for the screens and tests.
  bool SkipNextInterstitial() const { return skipNextInterstitial; }
  float InterstitialShownTime() const { return interstitialShownTime; }
  RewardType TypeReward() const { return typeReward; }

  // --- Seams ---
  // The screens, the profile, the configuration and the localisation table, which
  // live above this layer. Filled by the composition root and tests; a world
  // reset empties them; an unset one is skipped unless its line says otherwise.
  struct Seams {
    std::function<Scenes()> currentScene;              // the scene navigation's current screen; unset: no interstitial
    std::function<void(bool)> setSceneLoading;         // the scene navigation's loading overlay (SetLoadingVisible)
    std::function<void()> hideStackLoading;            // the screen stack's own hide-loading operation (not forced)
    std::function<void(const AdNoticeData&)> openNotice;  // opens the "Notice" popup with this data
    std::function<std::string(const std::string&)> localize;  // localisation lookup by key; unset: the key itself
    std::function<void(int32_t)> addDiamonds;          // adds diamonds to the player's `CurrentDiamond`
    std::function<int32_t()> videoAdsReward;           // the configuration's `videoAdsReward`; unset: 50
    std::function<std::vector<std::string>()> adsProvidersOrder;  // the configuration's `adsProviders` order
    TILEFALL_SEAMS(AdHelper, currentScene, setSceneLoading, hideStackLoading, openNotice,
                   localize, addDiamonds, videoAdsReward, adsProvidersOrder)
  };
  static Seams& GetSeams();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  static inline AdHelper* instance = nullptr;

  static double Now();
  std::string Localize(const std::string& key) const;
  void SceneLoading(bool visible);
  void HideStackLoading();
  void OpenNotice(AdNoticeData data);

  std::map<std::string, std::shared_ptr<AdsProvider>> adsProviders;
  int nInitializedAdsProviders = 0;
  std::vector<std::shared_ptr<AdsProvider>> interstitialProviders;
  int iInterstitalProvider = 0;
  float interstitialShownTime = 0;
  std::vector<std::shared_ptr<AdsProvider>> rewardVideoProviders;
  RewardType typeReward = RewardType::Ruby;
  bool openingRewardVideo = false;
  int indexTimeout = 0;
  std::function<void()> onRewardVideoFailed;
  std::function<void()> onRewardVideoWatched;
  bool skipNextInterstitial = false;
  bool initialized = false;
};

}  // namespace tilefall
