/*
 * An in-memory ad network that plays out ad loads and shows by script, without real ads. A load
 * hands its callback a fake ad or a "No fill" error; showing that ad calls back into the network,
 * which counts the show and fires the ad's handlers. Everything runs synchronously, so callbacks
 * arrive before Load or Show returns. An ad left open is held by the network until the matching
 * Close call.
 */
#include "services/fake_ad_network.h"

namespace tilefall {
namespace {

// Calls a copy of the slot: the handler may reassign the slot while it runs.
void Fire(const std::function<void()>& slot) {
  if (auto call = slot) call();
}

}  // namespace

class FakeAdNetwork::FakeInterstitial : public InterstitialAd,
                                        public std::enable_shared_from_this<FakeInterstitial> {
 public:
  // The link back is weak because the network may own the open ad: a strong one would form a
  // cycle. Once the network is gone, Show only marks the ad as shown.
  explicit FakeInterstitial(std::weak_ptr<FakeAdNetwork> network) : network_(std::move(network)) {}
  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  void Destroy() override { destroyed_ = true; }
  void Show() override {
    if (!CanShowAd()) return;
    // Set before any handler runs, so an ad shows at most once, even if a handler calls Show
    // again.
    shown_ = true;
    if (auto network = network_.lock()) network->ShowInterstitial(shared_from_this());
  }

 private:
  std::weak_ptr<FakeAdNetwork> network_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class FakeAdNetwork::FakeRewarded : public RewardedAd, public std::enable_shared_from_this<FakeRewarded> {
 public:
  explicit FakeRewarded(std::weak_ptr<FakeAdNetwork> network) : network_(std::move(network)) {}
  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  void Destroy() override { destroyed_ = true; }
  void Show(std::function<void()> onRewardEarned) override {
    // A spent or destroyed ad drops the reward callback without calling any handler.
    if (!CanShowAd()) return;
    shown_ = true;
    if (auto network = network_.lock()) network->ShowRewarded(shared_from_this(), std::move(onRewardEarned));
  }

 private:
  std::weak_ptr<FakeAdNetwork> network_;
  bool shown_ = false;
  bool destroyed_ = false;
};

void FakeAdNetwork::Initialize(std::function<void()> onComplete) {
  ++initializations_;
  if (onComplete) onComplete();
}

void FakeAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest&, InterstitialLoaded done) {
  ++interstitialLoads_;
  lastInterstitialUnit_ = adUnitId;
  if (!done) return;
  if (interstitialFill_)
    done(std::make_shared<FakeInterstitial>(weak_from_this()), std::nullopt);
  else
    done(nullptr, AdError{"No fill"});
}

void FakeAdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest&, RewardedLoaded done) {
  ++rewardedLoads_;
  lastRewardedUnit_ = adUnitId;
  if (!done) return;
  if (rewardedFill_)
    done(std::make_shared<FakeRewarded>(weak_from_this()), std::nullopt);
  else
    done(nullptr, AdError{"No fill"});
}

void FakeAdNetwork::ShowInterstitial(std::shared_ptr<FakeInterstitial> ad) {
  ++interstitialShows_;
  if (interstitialShowError_) {
    std::optional<AdError> error = AdError{*interstitialShowError_};
    // Cleared before the handler runs, so the error applies to one show and the handler's own
    // follow-up show is not failed by it.
    interstitialShowError_.reset();
    if (auto failed = ad->OnAdFullScreenContentFailed) failed(error);
    return;
  }
  Fire(ad->OnAdFullScreenContentOpened);
  openInterstitial_ = std::move(ad);
  // With auto-close on, both the opened and closed handlers have run by the time Show returns.
  if (autoCloseInterstitial_) CloseInterstitial();
}

bool FakeAdNetwork::CloseInterstitial() {
  if (!openInterstitial_) return false;
  // The slot is emptied before the closed handler fires, so that handler can show another ad
  // without its slot being overwritten afterwards.
  auto ad = std::move(openInterstitial_);
  openInterstitial_ = nullptr;
  Fire(ad->OnAdFullScreenContentClosed);
  return true;
}

FakeRewardedOutcome FakeAdNetwork::TakeOutcome() {
  // With no outcome queued, a rewarded show counts as watched in full; queued outcomes are used up
  // in order, one per show.
  if (outcomes_.empty()) return FakeRewardedOutcome::Watched;
  FakeRewardedOutcome outcome = outcomes_.front();
  outcomes_.pop_front();
  return outcome;
}

void FakeAdNetwork::ShowRewarded(std::shared_ptr<FakeRewarded> ad, std::function<void()> onReward) {
  ++rewardedShows_;
  switch (TakeOutcome()) {
    case FakeRewardedOutcome::Watched:
      Fire(ad->OnAdFullScreenContentOpened);
      Fire(onReward);
      Fire(ad->OnAdFullScreenContentClosed);
      break;
    case FakeRewardedOutcome::ClosedWithoutReward:
      Fire(ad->OnAdFullScreenContentOpened);
      Fire(ad->OnAdFullScreenContentClosed);
      break;
    // Lets callers be exercised with a reward that arrives only after the closed handler.
    case FakeRewardedOutcome::RewardAfterClose:
      Fire(ad->OnAdFullScreenContentOpened);
      Fire(ad->OnAdFullScreenContentClosed);
      Fire(onReward);
      break;
    case FakeRewardedOutcome::FailsToShow:
      if (auto failed = ad->OnAdFullScreenContentFailed) failed(AdError{"Scripted show failure"});
      break;
    // Neither the reward nor the closed handler fires here; both wait for CloseRewarded.
    case FakeRewardedOutcome::StaysOpen:
      Fire(ad->OnAdFullScreenContentOpened);
      openRewarded_ = std::move(ad);
      openRewardedReward_ = std::move(onReward);
      break;
  }
}

bool FakeAdNetwork::CloseRewarded(bool earnReward) {
  if (!openRewarded_) return false;
  auto ad = std::move(openRewarded_);
  auto reward = std::move(openRewardedReward_);
  openRewarded_ = nullptr;
  openRewardedReward_ = nullptr;
  // The reward precedes the closed handler, the same order as in Watched; without earnReward the
  // callback is discarded.
  if (earnReward) Fire(reward);
  Fire(ad->OnAdFullScreenContentClosed);
  return true;
}

}  // namespace tilefall
