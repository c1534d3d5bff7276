/*
 * Plays an ad network's part synchronously: loads answer inside the call, and shows fire the ad's
 * events in a chosen order. An ad holds its network weakly and passes itself to it on Show; the
 * network counts the calls and keeps an ad only while it is open. The network must be owned by a
 * shared pointer: otherwise weak_from_this is empty and a show fires nothing.
 */
#include "services/ads/scripted_ad_network.h"

namespace tilefall {
namespace {

// Calls a copy of the slot: the handler may reassign the slot while it runs.
void Fire(const std::function<void()>& slot) {
  if (auto call = slot) call();
}

}  // namespace

class ScriptedAdNetwork::ScriptedInterstitial : public InterstitialAd,
                                        public std::enable_shared_from_this<ScriptedInterstitial> {
 public:
  explicit ScriptedInterstitial(std::weak_ptr<ScriptedAdNetwork> network) : network_(std::move(network)) {}
  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  void Destroy() override { destroyed_ = true; }
  void Show() override {
    if (!CanShowAd()) return;
    // Set before the events run: with an automatic close, the adapter's close handler runs inside
    // Show and replaces the ad only if CanShowAd is already false.
    shown_ = true;
    if (auto network = network_.lock()) network->ShowInterstitial(shared_from_this());
  }

 private:
  std::weak_ptr<ScriptedAdNetwork> network_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class ScriptedAdNetwork::ScriptedRewarded : public RewardedAd, public std::enable_shared_from_this<ScriptedRewarded> {
 public:
  explicit ScriptedRewarded(std::weak_ptr<ScriptedAdNetwork> network) : network_(std::move(network)) {}
  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  void Destroy() override { destroyed_ = true; }
  void Show(std::function<void()> onRewardEarned) override {
    if (!CanShowAd()) return;
    shown_ = true;
    if (auto network = network_.lock()) network->ShowRewarded(shared_from_this(), std::move(onRewardEarned));
  }

 private:
  std::weak_ptr<ScriptedAdNetwork> network_;
  bool shown_ = false;
  bool destroyed_ = false;
};

void ScriptedAdNetwork::Initialize(std::function<void()> onComplete) {
  ++initializations_;
  // Completes inside the call, so the adapter's first two loads are counted before Initialize
  // returns.
  if (onComplete) onComplete();
}

void ScriptedAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest&, InterstitialLoaded done) {
  // Counted before the fill test. With no fill, the adapter's start gives 1, and its next
  // ShowInterstitial, finding no ad, gives 2.
  ++interstitialLoads_;
  lastInterstitialUnit_ = adUnitId;
  if (!done) return;
  if (interstitialFill_)
    done(std::make_shared<ScriptedInterstitial>(weak_from_this()), std::nullopt);
  else
    done(nullptr, AdError{"No fill"});
}

void ScriptedAdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest&, RewardedLoaded done) {
  ++rewardedLoads_;
  lastRewardedUnit_ = adUnitId;
  if (!done) return;
  if (rewardedFill_)
    done(std::make_shared<ScriptedRewarded>(weak_from_this()), std::nullopt);
  else
    done(nullptr, AdError{"No fill"});
}

void ScriptedAdNetwork::ShowInterstitial(std::shared_ptr<ScriptedInterstitial> ad) {
  ++interstitialShows_;
  if (interstitialShowError_) {
    std::optional<AdError> error = AdError{*interstitialShowError_};
    // The error serves one show. It is cleared first, so a show started from the failure handler
    // does not meet it again.
    interstitialShowError_.reset();
    if (auto failed = ad->OnAdFullScreenContentFailed) failed(error);
    return;
  }
  Fire(ad->OnAdFullScreenContentOpened);
  // Recorded after the opened event, so CloseInterstitial called from that handler does not close
  // this ad. An ad still open here is dropped without a close event.
  openInterstitial_ = std::move(ad);
  if (autoCloseInterstitial_) CloseInterstitial();
}

bool ScriptedAdNetwork::CloseInterstitial() {
  if (!openInterstitial_) return false;
  // Taken out before the event runs, so an ad opened by the close handler is not overwritten.
  auto ad = std::move(openInterstitial_);
  openInterstitial_ = nullptr;
  Fire(ad->OnAdFullScreenContentClosed);
  return true;
}

ScriptedRewardedOutcome ScriptedAdNetwork::TakeOutcome() {
  // An empty queue means Watched: with only FailsToShow queued, the first show fails and the
  // second is watched.
  if (outcomes_.empty()) return ScriptedRewardedOutcome::Watched;
  ScriptedRewardedOutcome outcome = outcomes_.front();
  outcomes_.pop_front();
  return outcome;
}

void ScriptedAdNetwork::ShowRewarded(std::shared_ptr<ScriptedRewarded> ad, std::function<void()> onReward) {
  ++rewardedShows_;
  switch (TakeOutcome()) {
    case ScriptedRewardedOutcome::Watched:
      Fire(ad->OnAdFullScreenContentOpened);
      Fire(onReward);
      Fire(ad->OnAdFullScreenContentClosed);
      break;
    case ScriptedRewardedOutcome::ClosedWithoutReward:
      Fire(ad->OnAdFullScreenContentOpened);
      Fire(ad->OnAdFullScreenContentClosed);
      break;
    case ScriptedRewardedOutcome::RewardAfterClose:
      Fire(ad->OnAdFullScreenContentOpened);
      // The adapter's close handler loads its next ad before the reward arrives; the ad parameter
      // keeps the shown one alive meanwhile.
      Fire(ad->OnAdFullScreenContentClosed);
      Fire(onReward);
      break;
    case ScriptedRewardedOutcome::FailsToShow:
      if (auto failed = ad->OnAdFullScreenContentFailed) failed(AdError{"Scripted show failure"});
      break;
    case ScriptedRewardedOutcome::StaysOpen:
      Fire(ad->OnAdFullScreenContentOpened);
      openRewarded_ = std::move(ad);
      openRewardedReward_ = std::move(onReward);
      break;
  }
}

bool ScriptedAdNetwork::CloseRewarded(bool earnReward) {
  if (!openRewarded_) return false;
  auto ad = std::move(openRewarded_);
  auto reward = std::move(openRewardedReward_);
  openRewarded_ = nullptr;
  // A moved-from std::function has no guaranteed state, so it is emptied explicitly before the
  // events run.
  openRewardedReward_ = nullptr;
  if (earnReward) Fire(reward);
  Fire(ad->OnAdFullScreenContentClosed);
  return true;
}

}  // namespace tilefall
