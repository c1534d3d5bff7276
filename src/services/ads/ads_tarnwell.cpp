/*
 * Starts the SDK in the constructor and reports itself initialised without ever becoming ready, so
 * an owner that tests readiness finds no ad here. SDK events are logged, and the two close events
 * also go to the owner's slots.
 */
#include "services/ads/ads_tarnwell.h"

#include <exception>

#include "core/config/deployment_settings.h"
#include "platform/debug.h"

namespace tilefall {
namespace {
void Event(const std::string& what) { Debug::Log("Ads - Tarnwell " + what); }
}  // namespace

AdsTarnwell::AdsTarnwell(std::shared_ptr<TarnwellSdk> sdk)
    : sdk_(sdk ? std::move(sdk) : std::make_shared<IdleTarnwellSdk>()),
      appKey_(DeploymentSettings::Instance().tarnwellAppKey),
      userId_(DeploymentSettings::Instance().tarnwellUserId),
      placements_(DeploymentSettings::Instance().tarnwellPlacements) {
  // Runs in the body, after the members holding the key and user id are filled. Only exceptions
  // derived from std::exception are absorbed; others leave the constructor.
  try {
    sdk_->Init(appKey_, userId_);
  } catch (const std::exception&) {
    // The provider stays unready either way: a failed start changes nothing.
  }
}

platform::Routine AdsTarnwell::Initialize() {
  Debug::Log("Ads - Initializing Tarnwell");
  initialized = false;
  // Reports completion, not readiness: the flag stays false.
  Call(OnInitialized);
  co_return;
}

void AdsTarnwell::OnInterstitialReady() { Event("interstitial ready"); }
void AdsTarnwell::OnInterstitialShown() { Event("interstitial shown"); }
void AdsTarnwell::OnInterstitialClicked() { Event("interstitial clicked"); }
void AdsTarnwell::OnInterstitialOpened() { Event("interstitial opened"); }
// The Event suffix keeps this method from hiding the inherited slot OnInterstitialClosed, which
// Call needs below.
void AdsTarnwell::OnInterstitialClosedEvent() {
  Event("interstitial closed");
  Call(OnInterstitialClosed);
}
void AdsTarnwell::OnInterstitialRewarded() { Event("interstitial rewarded"); }
void AdsTarnwell::OnRewardedVideoAvailabilityChanged(bool available) {
  Event(std::string("rewarded video ready = ") + (available ? "True" : "False"));
}
void AdsTarnwell::OnRewardedVideoOpened() { Event("rewarded video opened"); }
void AdsTarnwell::OnRewardedVideoClosedEvent() {
  Event("rewarded video closed");
  Call(OnRewardVideoClosed);
}
void AdsTarnwell::OnRewardedVideoStarted() { Event("rewarded video started"); }
void AdsTarnwell::OnRewardedVideoEnded() { Event("rewarded video ended"); }

}  // namespace tilefall
