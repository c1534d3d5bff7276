#pragma once
// The ad network of the desktop build. Loads take `loadSeconds` of real time and
// are filled at `fillRate`; a shown ad covers the window until the player closes
// it. An interstitial offers its close button after `interstitialCloseDelay`; a
// rewarded video runs a countdown of `rewardedSeconds` and pays when it reaches
// zero, while its close button is there from the start (closing early pays
// nothing). A share `stallRate` of shown ads never answer: no open event, a
// frozen countdown, and the close button at once, so the game is never stuck.
//
// Time is the engine's real time since start-up (the manual clock in tests),
// read once per frame from a late-work hook. The state below is what a renderer
// draws as the overlay and what a test drives.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "services/ads/ad_network_sdk.h"

namespace tilefall {

struct SimulatedAdSettings {
  float fillRate = 1.0f;
  float loadSeconds = 1.0f;
  float rewardedSeconds = 5.0f;
  float interstitialCloseDelay = 2.0f;
  float stallRate = 0.0f;
  // From the deployment settings (their simulatedAd* members), clamped to sense.
  static SimulatedAdSettings FromDeployment();
};

enum class SimulatedAdKind { Interstitial, Rewarded };

// What the overlay shows while an ad is on screen.
struct SimulatedAdState {
  bool showing = false;
  SimulatedAdKind kind = SimulatedAdKind::Interstitial;
  std::string adUnitId;
  double countdownRemaining = 0;  // rewarded: seconds until it pays; 0 once paid
  bool closeAvailable = false;
  bool rewardEarned = false;
  bool stalled = false;
};

class SimulatedAdNetwork : public AdNetwork, public std::enable_shared_from_this<SimulatedAdNetwork> {
 public:
  static std::shared_ptr<SimulatedAdNetwork> Create(SimulatedAdSettings settings);
  ~SimulatedAdNetwork() override;

  // --- AdNetwork ---
  void Initialize(std::function<void()> onComplete) override;
  void LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded done) override;
  void LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) override;

  // --- The overlay ---
  const SimulatedAdState& State() const { return state_; }
  // The player pressed the close button; false (nothing happens) when none is on screen yet.
  bool Close();

  // Moves loads, the countdown and the close delay on to `now` (real seconds since
  // start-up). The frame hook calls it with the engine's time.
  void Advance(double now);

  const SimulatedAdSettings& Settings() const { return settings_; }
  void SetSettings(SimulatedAdSettings settings) { settings_ = settings; }
  void SetSeed(uint32_t seed) { random_.seed(seed); }
  size_t PendingLoads() const { return loads_.size(); }

 private:
  class Ad;
  explicit SimulatedAdNetwork(SimulatedAdSettings settings);
  void Show(std::shared_ptr<Ad> ad, std::function<void()> onReward);
  bool Draw(float rate);

  struct PendingLoad {
    double due = 0;
    SimulatedAdKind kind = SimulatedAdKind::Interstitial;
    std::string adUnitId;
    InterstitialLoaded interstitialDone;
    RewardedLoaded rewardedDone;
  };

  SimulatedAdSettings settings_;
  std::mt19937 random_{std::random_device{}()};
  uint64_t hookId_ = 0;
  double now_ = 0;
  std::vector<PendingLoad> loads_;
  SimulatedAdState state_;
  std::shared_ptr<Ad> shown_;
  std::function<void()> onReward_;
  double shownAt_ = 0;
};

}  // namespace tilefall
