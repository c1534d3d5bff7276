/*
 * Imitates an ad network on the engine's clock: load requests queue up, come due after a set delay
 * and are then answered with an ad or a no-fill error. Advance, called from a frame hook, drives
 * both those answers and the timers of the ad on screen. An ad passes itself to the network's
 * Show, which fills the state an overlay reads, and Close ends it and raises its closed event.
 * Random draws decide fill and stall.
 */
#include "services/ads/simulated_ad_network.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/config/deployment_settings.h"
#include "platform/engine.h"

namespace tilefall {
namespace {

// Slack in seconds for comparing summed frame times: with a 2 s close delay, an elapsed time of
// 1.9999995 already counts as reached.
constexpr double kTimeEpsilon = 1e-6;

// A NaN would pass through std::clamp unchanged, so non-finite input becomes 0; 1.7 becomes 1.
float Clamp01(float value) { return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }
// Infinity also becomes 0, so a bad duration means no wait rather than an endless one.
float NonNegative(float value) { return std::isfinite(value) ? std::max(value, 0.0f) : 0.0f; }

// Calls a copy: the handler may replace the slot while it runs.
void Fire(const std::function<void()>& slot) {
  if (auto call = slot) call();
}

}  // namespace

SimulatedAdSettings SimulatedAdSettings::FromDeployment() {
  const DeploymentSettings& d = DeploymentSettings::Instance();
  SimulatedAdSettings s;
  s.fillRate = Clamp01(d.simulatedAdFillRate);
  s.loadSeconds = NonNegative(d.simulatedAdLoadSeconds);
  s.rewardedSeconds = NonNegative(d.simulatedRewardedSeconds);
  s.interstitialCloseDelay = NonNegative(d.simulatedInterstitialCloseDelaySeconds);
  s.stallRate = Clamp01(d.simulatedAdStallRate);
  return s;
}

// One loaded ad of either kind; it can be shown once.
class SimulatedAdNetwork::Ad : public InterstitialAd, public std::enable_shared_from_this<Ad> {
 public:
  // The network is held weakly, so an ad the game keeps does not keep the network alive.
  Ad(std::weak_ptr<SimulatedAdNetwork> network, SimulatedAdKind kind, std::string unit)
      : network_(std::move(network)), kind_(kind), unit_(std::move(unit)) {}
  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  // Only bars a later show; an ad already on screen stays there until the network's Close.
  void Destroy() override { destroyed_ = true; }
  void Show() override { ShowWith(nullptr); }
  // The ad is spent before the network is asked, so a show refused because another ad is up still
  // leaves CanShowAd false. A repeated call returns without any event.
  void ShowWith(std::function<void()> onReward) {
    if (!CanShowAd()) return;
    shown_ = true;
    if (auto network = network_.lock()) network->Show(shared_from_this(), std::move(onReward));
  }
  SimulatedAdKind kind() const { return kind_; }
  const std::string& unit() const { return unit_; }

 private:
  std::weak_ptr<SimulatedAdNetwork> network_;
  SimulatedAdKind kind_;
  std::string unit_;
  bool shown_ = false;
  bool destroyed_ = false;
};

namespace {
// The rewarded face of a simulated ad: the same ad, shown with a reward callback.
class SimulatedRewarded : public RewardedAd {
 public:
  using Shower = std::function<void(std::function<void()>)>;
  SimulatedRewarded(std::shared_ptr<FullScreenAd> ad, Shower show) : ad_(std::move(ad)), show_(std::move(show)) {}
  bool CanShowAd() const override { return ad_->CanShowAd(); }
  void Destroy() override { ad_->Destroy(); }
  void Show(std::function<void()> onRewardEarned) override { show_(std::move(onRewardEarned)); }

 private:
  std::shared_ptr<FullScreenAd> ad_;
  Shower show_;
};
}  // namespace

std::shared_ptr<SimulatedAdNetwork> SimulatedAdNetwork::Create(SimulatedAdSettings settings) {
  // Plain new, because std::make_shared cannot reach the private constructor.
  std::shared_ptr<SimulatedAdNetwork> network(new SimulatedAdNetwork(settings));
  std::weak_ptr<SimulatedAdNetwork> weak = network;
  // The hook captures a weak pointer; a strong one would let the engine keep the network alive and
  // the destructor would not get to remove the hook.
  network->hookId_ = platform::Engine::Instance().AddHook(platform::FrameStage::LateWork, [weak] {
    if (auto live = weak.lock()) live->Advance(platform::Engine::Instance().Time().realtimeSinceStartup);
  });
  return network;
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings) : settings_(settings) {
  // Starting from the engine's time keeps a load requested before the first Advance from being
  // dated from 0 and so coming due too early.
  now_ = platform::Engine::Instance().Time().realtimeSinceStartup;
}

SimulatedAdNetwork::~SimulatedAdNetwork() { platform::Engine::Instance().RemoveHook(hookId_); }

// Rates of 1 and 0 are settled without taking a random number, so they do not move a seeded
// sequence on.
bool SimulatedAdNetwork::Draw(float rate) {
  if (rate >= 1.0f) return true;
  if (rate <= 0.0f) return false;
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < rate;
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) { Fire(onComplete); }

// With now_ at 10 and loadSeconds at 1 the load is due at 11. Even a zero delay is answered from
// Advance, not inside this call, and later settings do not move a due time already set.
void SimulatedAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest&, InterstitialLoaded done) {
  loads_.push_back(PendingLoad{now_ + settings_.loadSeconds, SimulatedAdKind::Interstitial, adUnitId, std::move(done), {}});
}

void SimulatedAdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest&, RewardedLoaded done) {
  loads_.push_back(PendingLoad{now_ + settings_.loadSeconds, SimulatedAdKind::Rewarded, adUnitId, {}, std::move(done)});
}

void SimulatedAdNetwork::Advance(double now) {
  // The clock does not run backwards, whatever time is passed in.
  now_ = std::max(now_, now);
  // Loads that are due, oldest first; an answer may start a new load.
  std::vector<PendingLoad> due;
  // Due loads are moved out before any callback runs, since a callback may push to loads_ and
  // invalidate the iterator. A load it starts waits for a later Advance even with no delay.
  for (auto it = loads_.begin(); it != loads_.end();) {
    if (it->due <= now_) {
      due.push_back(std::move(*it));
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& load : due) {
    const bool filled = Draw(settings_.fillRate);
    std::optional<AdError> error;
    if (!filled) error = AdError{"No fill"};
    if (load.kind == SimulatedAdKind::Interstitial) {
      auto ad = filled ? std::make_shared<Ad>(weak_from_this(), load.kind, load.adUnitId) : nullptr;
      if (load.interstitialDone) load.interstitialDone(ad, error);
    } else {
      std::shared_ptr<RewardedAd> rewarded;
      if (filled) {
        auto ad = std::make_shared<Ad>(weak_from_this(), load.kind, load.adUnitId);
        // The face owns the inner ad through this capture, while the ad's events below hold the
        // face weakly; strong pointers both ways would leak the pair.
        rewarded = std::make_shared<SimulatedRewarded>(ad, [ad](std::function<void()> onReward) {
          ad->ShowWith(std::move(onReward));
        });
        // The events live on the face the adapter holds; the inner ad forwards to it.
        std::weak_ptr<RewardedAd> face = rewarded;
        ad->OnAdFullScreenContentOpened = [face] {
          if (auto f = face.lock()) Fire(f->OnAdFullScreenContentOpened);
        };
        ad->OnAdFullScreenContentClosed = [face] {
          if (auto f = face.lock()) Fire(f->OnAdFullScreenContentClosed);
        };
        ad->OnAdFullScreenContentFailed = [face](const std::optional<AdError>& e) {
          if (auto f = face.lock(); f && f->OnAdFullScreenContentFailed) f->OnAdFullScreenContentFailed(e);
        };
      }
      if (load.rewardedDone) load.rewardedDone(rewarded, error);
    }
  }

  if (!state_.showing || state_.stalled) return;
  const double elapsed = now_ - shownAt_;
  if (state_.kind == SimulatedAdKind::Interstitial) {
    if (elapsed + kTimeEpsilon >= settings_.interstitialCloseDelay) state_.closeAvailable = true;
    return;
  }
  // Shown at 10 with 5 s to run, the ad has 2.5 s left at 12.5.
  state_.countdownRemaining = settings_.rewardedSeconds - elapsed;
  if (state_.countdownRemaining < kTimeEpsilon) state_.countdownRemaining = 0;  // frame sums drift by a hair
  if (state_.countdownRemaining <= 0 && !state_.rewardEarned) {
    // The flag is set and the callback taken out before the call, so a handler that closes the ad
    // or advances the clock cannot be paid twice.
    state_.rewardEarned = true;
    Fire(std::exchange(onReward_, nullptr));
  }
}

void SimulatedAdNetwork::Show(std::shared_ptr<Ad> ad, std::function<void()> onReward) {
  if (state_.showing) {  // one overlay at a time: the second ad fails to open
    if (auto failed = ad->OnAdFullScreenContentFailed) failed(AdError{"Another ad is on screen"});
    return;
  }
  shown_ = std::move(ad);
  onReward_ = std::move(onReward);
  shownAt_ = now_;
  state_ = SimulatedAdState{};
  state_.showing = true;
  state_.kind = shown_->kind();
  state_.adUnitId = shown_->unit();
  state_.stalled = Draw(settings_.stallRate);
  state_.countdownRemaining = state_.kind == SimulatedAdKind::Rewarded ? settings_.rewardedSeconds : 0;
  // A rewarded video may be closed at any time (early: no reward); a stalled ad too.
  state_.closeAvailable = state_.kind == SimulatedAdKind::Rewarded || state_.stalled ||
                          settings_.interstitialCloseDelay <= 0;
  // Raised last, when the state is complete, because the handler may already call Close.
  if (!state_.stalled) Fire(shown_->OnAdFullScreenContentOpened);
}

bool SimulatedAdNetwork::Close() {
  if (!state_.showing || !state_.closeAvailable) return false;
  // The local pointer keeps the ad alive during its closed event. State is reset before that
  // event, so the handler can show another ad at once.
  auto ad = std::move(shown_);
  shown_ = nullptr;
  onReward_ = nullptr;  // a reward not yet earned is forfeited
  state_ = SimulatedAdState{};
  Fire(ad->OnAdFullScreenContentClosed);
  return true;
}

}  // namespace tilefall
