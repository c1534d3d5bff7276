/*
 * Decides from the player's country whether this provider takes part, and requests interstitials
 * if it does. The routine waits for geolocation, Init wires the handlers and asks for the first
 * ad, and the SDK's answers set adsLoaded, which ShowAds consults. Readiness is the country gate,
 * not a loaded ad, so a show can still end in OnInterstitialFailed.
 */
#include "services/ads/ads_quellin.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "core/config/game_config_model.h"
#include "platform/debug.h"
#include "platform/singleton.h"
#include "core/unwired_seam.h"

namespace tilefall {

AdsQuellin::Seams& AdsQuellin::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

AdsQuellin::AdsQuellin(std::shared_ptr<RegionAdSdk> sdk)
    : sdk_(sdk ? std::move(sdk) : std::make_shared<UnfilledRegionAdSdk>()) {}

platform::Routine AdsQuellin::Initialize() {
  Debug::Log("Ads - Initializing Quellin");
  active = false;
  const Seams& seams = GetSeams();
  if (!SeamWired(seams.geolocationLoaded, "AdsQuellin::Seams::geolocationLoaded")) co_return;
  // Checks are 0.5 s apart: a result that arrives after 1.2 s is seen after the third wait, at
  // about 1.5 s.
  while (!seams.geolocationLoaded())
    co_await platform::WaitForSeconds(kGeolocationPollSeconds);
  try {
    std::string code = SeamWired(seams.countryCode, "AdsQuellin::Seams::countryCode") ? seams.countryCode() : std::string();
    // Only the code is upper-cased, so "de" matches a list entry "DE" but not an entry "de". The
    // unsigned char parameter keeps toupper defined for bytes above 127.
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
    const std::vector<std::string> regions =
        SeamWired(seams.listRegionQuellin, "AdsQuellin::Seams::listRegionQuellin") ? seams.listRegionQuellin()
                                                                                  : GameConfigModel{}.listRegionQuellin;
    active = std::find(regions.begin(), regions.end(), code) != regions.end();
    if (active) {
      Debug::Log("Ads - Quellin is active for " + code);
      Init();
    } else {
      Debug::Log("Ads - Quellin won't be used for " + code);
    }
  } catch (const std::exception& e) {
    // Init can throw after active was set, so the gate is closed again; OnInitialized still runs
    // below.
    active = false;
    Debug::LogError(std::string("Ads - Quellin initialisation failed: ") + e.what());
  }
  Debug::Log("Ads - Quellin Initialized");
  Call(OnInitialized);
}

void AdsQuellin::Init() {
  handlerImplLoad.onAdNotFound = [this] { OnAdNotFound(); };
  handlerImplLoad.onAdFound = [this] { OnAdFound(); };
  handlerImpl.onAdNotFound = [this] { OnAdNotFound(); };
  handlerImpl.onAdFound = [this] { OnAdFound(); };
  handlerImpl.onAdClosed = [this] { OnAdClosed(); };
  handlerImpl.onAdDisplayed = [this] { OnAdDisplayed(); };
  sdk_->Init();
  RequestAds();
}

void AdsQuellin::RequestAds() {
  Debug::Log("Ads - QuellinRequestAds");
  // Cleared before the load because the SDK may answer inside LoadAd; clearing afterwards would
  // wipe out a found ad.
  adsLoaded = false;
  sdk_->LoadAd(handlerImplLoad);
}

void AdsQuellin::ShowAds() {
  Debug::Log("Ads - QuellinManager.ShowAds");
  if (adsLoaded && sdk_->CanShowAd()) {
    // One load serves one show: a second call before the next found ad takes the failure path.
    adsLoaded = false;
    sdk_->ShowAd(handlerImpl);
    return;
  }
  Debug::Log("Ads - QuellinManager.Can't Show");
  RequestAds();
  Call(OnInterstitialFailed);
}

void AdsQuellin::OnAdNotFound() {
  adsLoaded = false;
  Debug::Log("Ads - QuellinManager.onAdNotFound");
}

void AdsQuellin::OnAdFound() {
  adsLoaded = true;
  Debug::Log("Ads - QuellinManager.QuellinonALoaded");
}

void AdsQuellin::OnAdClosed() {
  Debug::Log("Ads - QuellinManager.QuellinonAdClosed");
  Call(OnInterstitialClosed);
  RequestAds();
}

void AdsQuellin::OnAdError(int code) {
  RequestAds();
  Debug::Log("Ads - QuellinManager.QuellinonAdError");
  Call(OnInterstitialFailed);
}

void AdsQuellin::OnAdDisplayed() { Debug::Log("Ads - QuellinManager.QuellinonAdDisplayed"); }

}  // namespace tilefall
