#pragma once
// A scripted ad network. Loads are answered at once, filled or not as set. An
// interstitial once shown stays open until CloseInterstitial() (or closes at once
// with SetAutoCloseInterstitial). Each rewarded show plays out the next scripted
// outcome (Watched when nothing is queued). Counters show what the game asked for.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/ads/ad_network_sdk.h"

namespace tilefall {

enum class ScriptedRewardedOutcome {
  Watched,              // opened, reward earned, closed
  ClosedWithoutReward,  // opened, closed early
  RewardAfterClose,     // opened, closed, then the reward arrives late
  FailsToShow,          // the full-screen content fails to open
  StaysOpen,            // opened and never answers: the player is stuck until CloseRewarded()
};

class ScriptedAdNetwork : public AdNetwork, public std::enable_shared_from_this<ScriptedAdNetwork> {
 public:
  // --- AdNetwork ---
  void Initialize(std::function<void()> onComplete) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded done) override;
  void LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) override;

  // --- Script ---
  void SetInterstitialFill(bool fill) { interstitialFill_ = fill; }
  void SetRewardedFill(bool fill) { rewardedFill_ = fill; }
  void SetAutoCloseInterstitial(bool autoClose) { autoCloseInterstitial_ = autoClose; }
  // The next interstitial show fails to open with this error text.
  void FailNextInterstitialShow(std::string error) { interstitialShowError_ = std::move(error); }
  void QueueRewardedOutcome(ScriptedRewardedOutcome outcome) { outcomes_.push_back(outcome); }
  void SetNextRewardedOutcome(ScriptedRewardedOutcome outcome) {
    outcomes_.clear();
    outcomes_.push_back(outcome);
  }

  // Closes the open interstitial; false when none is open.
  bool CloseInterstitial();
  // Ends a rewarded ad left open (StaysOpen): optionally earns the reward, then closes.
  bool CloseRewarded(bool earnReward);

  // --- Inspection ---
  int Initializations() const { return initializations_; }
  int InterstitialLoadRequests() const { return interstitialLoads_; }
  int RewardedLoadRequests() const { return rewardedLoads_; }
  int InterstitialShows() const { return interstitialShows_; }
  int RewardedShows() const { return rewardedShows_; }
  bool IsInterstitialOpen() const { return openInterstitial_ != nullptr; }
  bool IsRewardedOpen() const { return openRewarded_ != nullptr; }
  const std::string& LastInterstitialUnitId() const { return lastInterstitialUnit_; }
  const std::string& LastRewardedUnitId() const { return lastRewardedUnit_; }

 private:
  class ScriptedInterstitial;
  class ScriptedRewarded;
  friend class ScriptedInterstitial;
  friend class ScriptedRewarded;

  void ShowInterstitial(std::shared_ptr<ScriptedInterstitial> ad);
  void ShowRewarded(std::shared_ptr<ScriptedRewarded> ad, std::function<void()> onReward);
  ScriptedRewardedOutcome TakeOutcome();

  bool interstitialFill_ = true;
  bool rewardedFill_ = true;
  bool autoCloseInterstitial_ = false;
  std::optional<std::string> interstitialShowError_;
  std::deque<ScriptedRewardedOutcome> outcomes_;

  int initializations_ = 0;
  int interstitialLoads_ = 0;
  int rewardedLoads_ = 0;
  int interstitialShows_ = 0;
  int rewardedShows_ = 0;
  std::string lastInterstitialUnit_;
  std::string lastRewardedUnit_;
  std::shared_ptr<ScriptedInterstitial> openInterstitial_;
  std::shared_ptr<ScriptedRewarded> openRewarded_;
  std::function<void()> openRewardedReward_;
};

}  // namespace tilefall
