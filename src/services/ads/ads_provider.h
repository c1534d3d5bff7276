#pragma once
// One ad source of the manager's provider registry. The owner sets the callback
// slots; the provider calls them (an empty slot is skipped).
#include <functional>
#include <string>

#include "platform/routine.h"

namespace tilefall {

class AdsProvider {
 public:
  virtual ~AdsProvider() = default;

  std::function<void()> OnInitialized;
  std::function<void()> OnInterstitialFailed;
  std::function<void()> OnRewardVideoFailed;
  std::function<void()> OnInterstitialClosed;
  std::function<void()> OnRewardVideoWatched;
  std::function<void()> OnRewardVideoClosed;

  virtual std::string Name() const = 0;
  // Stepped by the frame loop; calls OnInitialized when done.
  virtual platform::Routine Initialize() = 0;
  virtual void OnApplicationPaused(bool isPaused) = 0;
  virtual void OnEnabled() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowRewardVideo() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual bool IsRewardVideoReady() const = 0;

 protected:
  static void Call(const std::function<void()>& slot) {
    if (auto call = slot) call();
  }
};

}  // namespace tilefall
