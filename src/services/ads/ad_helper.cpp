/*
 * Decides when ads may be shown and passes the outcome back to the requester. Requests go through
 * ShowInterstitial and ShowRewardVideo to the AdsVorlisk adapter; the outcome handlers update the
 * shared flags and times, log analytics and run the stored callbacks. openingRewardVideo decides
 * which rewarded outcomes still count, and a watched video also cancels one later interstitial.
 * Beside this, a registry of AdsProvider objects lists those that are ready, in preferred order,
 * once as many have initialised as are registered. Loading signs, texts and notices go through
 * seams, with a fallback where one is not wired.
 */
#include "services/ads/ad_helper.h"

#include <charconv>

#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/frame_time.h"
#include "platform/singleton.h"
#include "services/ads/ads_vorlisk.h"
#include "services/analytics/analytics_helper.h"
#include "core/unwired_seam.h"

namespace tilefall {
namespace {

// A float as its shortest text that reads back to the same value ("59.983334").
std::string FloatText(float value) {
  // 32 characters hold the shortest form of any float. Should the conversion still fail,
  // std::to_string gives six fixed decimals instead.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace

// --- Lifecycle ---

AdHelper::Seams& AdHelper::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

// Callers must check for null: a manager that is missing or already destroyed is logged as an
// error and not returned.
AdHelper* AdHelper::Instance() {
  if (!instance || instance->IsDestroyed()) {
    Debug::LogError("Adhelper instance is null, is this an error?");
    return nullptr;
  }
  return instance;
}

AdHelper* AdHelper::CreateManager() {
  auto& engine = platform::Engine::Instance();
  platform::GameObject* holder = engine.CreateObject("AdHelper");
  // The holder survives scene loads, so the flags, times and callbacks kept here last from one
  // scene to the next.
  engine.DontDestroyOnLoad(holder);
  return holder->AddComponent<AdHelper>();
}

AdHelper::~AdHelper() {
  // Only the registered manager clears the pointer. A surplus one that removes itself must leave
  // the first one's entry alone, which is why OnDestroy makes the same check.
  if (instance == this) instance = nullptr;
}

void AdHelper::Awake() {
  // The first live manager keeps the place. A later one leaves the pointer as it is, and Start
  // recognises it by that mismatch.
  if (!instance || instance->IsDestroyed()) instance = this;
}

void AdHelper::Start() {
  // Exactly one manager serves the process: a later one removes itself.
  if (instance != this) platform::Engine::Instance().Destroy(static_cast<platform::Component*>(this));
}

void AdHelper::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdHelper::OnEnable() {
  for (auto& [name, provider] : adsProviders) provider->OnEnabled();
}

void AdHelper::OnApplicationPause(bool paused) {
  for (auto& [name, provider] : adsProviders) provider->OnApplicationPaused(paused);
}

void AdHelper::Initialize() {
  if (initialized) return;
  initialized = true;
  // No provider is registered; the adapter is made now so that it starts its SDK
  // on the next frame and has ads loaded before the first request.
  AdsVorlisk::Instance();
}

double AdHelper::Now() { return platform::Time::realtimeSinceStartup(); }

// --- Wiring helpers ---

std::string AdHelper::Localize(const std::string& key) const {
  const auto& localize = GetSeams().localize;
  // Without the seam the key itself serves as the text, so a notice is never left blank for want
  // of wiring.
  return SeamWired(localize, "AdHelper::Seams::localize") ? localize(key) : key;
}

void AdHelper::SceneLoading(bool visible) {
  if (SeamWired(GetSeams().setSceneLoading, "AdHelper::Seams::setSceneLoading")) GetSeams().setSceneLoading(visible);
}

void AdHelper::HideStackLoading() {
  if (SeamWired(GetSeams().hideStackLoading, "AdHelper::Seams::hideStackLoading")) GetSeams().hideStackLoading();
}

void AdHelper::OpenNotice(AdNoticeData data) {
  if (SeamWired(GetSeams().openNotice, "AdHelper::Seams::openNotice")) {
    GetSeams().openNotice(data);
    return;
  }
  // Without a notice to press, the requester would never hear of the failure.
  if (data.OnYesButtonClicked) data.OnYesButtonClicked();
}

void AdHelper::ShowVideoRewardAdsProgress() { SceneLoading(true); }
void AdHelper::HideVideoRewardAdsProgress() { SceneLoading(false); }

// --- Interstitials ---

void AdHelper::ShowInterstitial() {
  // Without the current scene gameplay cannot be told apart: no interstitial then.
  if (!SeamWired(GetSeams().currentScene, "AdHelper::Seams::currentScene")) return;
  if (GetSeams().currentScene() == Scenes::OnManager) {
    Debug::Log("Ads - Avoid showing ad in gameplay");
    return;
  }
  // Checked after the gameplay test and before the interval: a request refused in gameplay leaves
  // the skip for later, while one that would have come too early still uses it up.
  if (skipNextInterstitial) {
    skipNextInterstitial = false;
    Debug::Log("Ads - Skip interstitial");
    return;
  }
  // The time left of the interval since the last close. Closed at 100 s and asked again at 130 s,
  // it is kInterstitialInterval minus 30; zero or less lets the ad through.
  const float wait = interstitialShownTime - static_cast<float>(Now()) + kInterstitialInterval;
  if (wait > 0) {
    Debug::Log("Ads - Intersitial should wait for " + FloatText(wait) + "s more");
    return;
  }
  AdsVorlisk::Instance().ShowInterstitial();
  AnalyticsHelper::Instance().LogFullscreenAdTriggered();
}

void AdHelper::OnInterstitialClosed() {
  Debug::Log("Ads - Interstitial closed");
  // Stamped at closing, not at the request, so a request that never led to an ad does not hold
  // back the next one.
  interstitialShownTime = static_cast<float>(Now());
  // The index can lie outside the list, for instance after OnInterstitialFailed has run past the
  // last provider; nothing is logged then.
  if (iInterstitalProvider >= 0 && iInterstitalProvider < static_cast<int>(interstitialProviders.size()))
    AnalyticsHelper::Instance().LogFullscreenAdShown(interstitialProviders[iInterstitalProvider]->Name());
}

// --- Rewarded videos ---

void AdHelper::ShowRewardVideo(RewardType type, std::function<void()> onWatched, std::function<void()> onFailed) {
  if (openingRewardVideo) return;  // a rewarded ad is on screen
  Debug::Log("Ads - Trigger rewarded video for: " + RewardTypeName(type));
  // Stored before the adapter is called, so that an outcome reported during the call finds this
  // request's callbacks. A request that passes the check above replaces those of the one before.
  onRewardVideoFailed = std::move(onFailed);
  onRewardVideoWatched = std::move(onWatched);
  typeReward = type;
  AdsVorlisk::Instance().ShowRewardVideo();
}

void AdHelper::OnRewardVideoWatched() {
  if (!openingRewardVideo) return;  // a reward reported after the ad closed is dropped
  // Cleared before anything is paid, so a second report of the same reward, or the close that
  // follows it, stops at its own check.
  openingRewardVideo = false;
  HideStackLoading();
  AnalyticsHelper::Instance().LogRewardVideoWatched(AdsVorlisk::kProviderName);
  skipNextInterstitial = true;
  const Seams& seams = GetSeams();
  // Only Ruby is paid out here; for other types the reward is left to the watched callback.
  // Without the videoAdsReward seam the default amount is used.
  if (typeReward == RewardType::Ruby && SeamWired(seams.addDiamonds, "AdHelper::Seams::addDiamonds"))
    seams.addDiamonds(SeamWired(seams.videoAdsReward, "AdHelper::Seams::videoAdsReward") ? seams.videoAdsReward()
                                                                                         : kDefaultVideoAdsReward);
  // Runs a copy, because the callback may request another video and so overwrite the member while
  // it is still executing.
  if (auto watched = onRewardVideoWatched) watched();
}

// Reached with the flag still set only when no reward was reported; the request then ends without
// running either callback.
void AdHelper::OnRewardVideoClosed() {
  if (!openingRewardVideo) return;
  openingRewardVideo = false;
  HideStackLoading();
}

// Unlike the watched and closed handlers, this does not test openingRewardVideo, so a failure
// before an ad opened is also shown to the player.
void AdHelper::OnRewardVideoFailed() {
  Debug::Log("Ads - Cannot open rewarded video");
  HideStackLoading();
  openingRewardVideo = false;
  SceneLoading(false);
  AdNoticeData notice;
  notice.message = Localize("pu_rewardloadfailed_title");
  notice.messageYes = Localize("pu_rewardloadfailed_btn_ok");
  // The notice answers the request that failed, even if another one follows.
  notice.OnYesButtonClicked = [failed = onRewardVideoFailed] {
    if (failed) failed();
  };
  Debug::Log("Ads - Opening rewarded video completely failed ");
  AnalyticsHelper::Instance().LogRewardVideoFailed("Cannot load");
  OpenNotice(std::move(notice));
}

platform::Routine AdHelper::TimeOutVideoReward(int countIndex) {
  AnalyticsHelper::Instance().LogRewardVideoFailed("Time-out");
  // The latest wait owns the index. If wait 1 is pending when wait 2 starts, the index becomes 2,
  // and wait 1 ends without effect when it wakes.
  indexTimeout = countIndex;
  co_await platform::WaitForSeconds(kRewardTimeOut);
  if (indexTimeout != countIndex) co_return;  // a newer time-out took over
  Debug::Log(std::string("Ads - Loading rewarded video time out ") + (openingRewardVideo ? "True" : "False"));
  // Read only after the wait: a video that was watched, closed or failed meanwhile has cleared the
  // flag, and no notice opens.
  if (!openingRewardVideo) co_return;
  openingRewardVideo = false;
  SceneLoading(false);
  AdNoticeData notice;
  notice.message = Localize("pu_rewardloadfailed_title");
  notice.messageYes = Localize("pu_rewardloadfailed_btn_ok");
  notice.OnYesButtonClicked = [] {};
  OpenNotice(std::move(notice));
  SceneLoading(false);
}

// --- Provider registry ---

void AdHelper::AddAdsProvider(std::shared_ptr<AdsProvider> provider) {
  if (!provider) {
    Debug::LogError("Ads - Cannot register an empty ads provider");
    return;
  }
  const std::string name = provider->Name();
  // The name is the key that the preferred order is matched against; a second provider of the same
  // name takes the first one's entry.
  adsProviders[name] = provider;
  // The handlers are set before the provider's routine starts, so an early result is not lost.
  // They hold a bare pointer to the manager, so a provider must not report once it is gone.
  provider->OnInitialized = [this] { OnAdsProviderInitialized(); };
  provider->OnInterstitialFailed = [this] { OnInterstitialFailed(); };
  provider->OnInterstitialClosed = [this] { OnInterstitialClosed(); };
  provider->OnRewardVideoFailed = [this] { OnRewardVideoFailed(); };
  provider->OnRewardVideoWatched = [this] { OnRewardVideoWatched(); };
  provider->OnRewardVideoClosed = [this] { OnRewardVideoClosed(); };
  StartRoutine(provider->Initialize());
}

void AdHelper::OnAdsProviderInitialized() {
  ++nInitializedAdsProviders;
  Debug::Log("Ads - " + std::to_string(nInitializedAdsProviders) + "/" + std::to_string(adsProviders.size()) +
             " provider(s) Initialized");
  // The lists wait for the last provider: with two registered, the first report counts 1/2 and
  // returns, and the second counts 2/2 and builds them.
  if (nInitializedAdsProviders < static_cast<int>(adsProviders.size())) return;
  Debug::Log("Ads - Making lists of interstitial and rewarded video providers in preferred order");
  const std::vector<std::string> order =
      SeamWired(GetSeams().adsProvidersOrder, "AdHelper::Seams::adsProvidersOrder")
          ? GetSeams().adsProvidersOrder()
          : std::vector<std::string>{"Quellin", "Tarnwell"};
  // The lists follow this order, not the map's. A registered provider that is not named here is
  // not listed.
  for (const auto& name : order) {
    auto found = adsProviders.find(name);
    if (found == adsProviders.end()) {
      Debug::Log("Ads - Ads provider " + name + " won't be used");
      continue;
    }
    // Readiness is tested at this moment for each kind of ad separately, so a provider may enter
    // both lists, one or neither.
    if (found->second->IsInterstitialReady()) {
      interstitialProviders.push_back(found->second);
      Debug::Log("Ads - Listed " + name + " as an interstitial provider");
    }
    if (found->second->IsRewardVideoReady()) {
      rewardVideoProviders.push_back(found->second);
      Debug::Log("Ads - Listed " + name + " as a rewarded video provider");
    }
  }
}

void AdHelper::OnInterstitialFailed() {
  const int count = static_cast<int>(interstitialProviders.size());
  const std::string current =
      iInterstitalProvider >= 0 && iInterstitalProvider < count ? interstitialProviders[iInterstitalProvider]->Name() : "";
  Debug::Log("Ads - Cannot open interstitial from " + current);
  // Moves on to the next provider in the list. With two listed, a failure at index 0 tries index
  // 1, and a failure there makes it 2, which ends the attempt.
  ++iInterstitalProvider;
  if (iInterstitalProvider >= count) {
    Debug::Log("Ads - Opening interstitial completely failed");
    return;
  }
  Debug::Log("Ads - Try to open interstitial from " + interstitialProviders[iInterstitalProvider]->Name());
  interstitialProviders[iInterstitalProvider]->ShowInterstitial();
}

void AdHelper::TestInterstitial() {
  if (interstitialProviders.empty()) {
    Debug::Log("Ads - There is no interstitial provider");
    return;
  }
  Debug::Log("Ads - Test interstitial from " + interstitialProviders.front()->Name());
  // Set before showing, so a failure falls through to the second provider and a close is logged
  // under the first one's name.
  iInterstitalProvider = 0;
  interstitialProviders.front()->ShowInterstitial();
}

}  // namespace tilefall
