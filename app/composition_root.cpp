// Sections: the seams by layer (navigation, ads, analytics, messaging and
// catalogue, profile, screens, social, start-up), the scenes, the first scene,
// the inventory of seams.
#include "composition_root.h"

#include <algorithm>
#include <cmath>

#include "level_up_rule_wiring.h"
#include "startup_wiring.h"
#include "cli/build_info.h"
#include "core/catalogue/song_leaderboard_source.h"
#include "core/config/deployment_settings.h"
#include "core/game_manager.h"
#include "core/geolocation/geo_location_manager.h"
#include "core/messaging/event_manager.h"
#include "core/navigation/scene_manager.h"
#include "core/navigation/tilefall_scene_manager.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_manager_scene.h"
#include "platform/audio/audio_player.h"
#include "platform/audio/open_audio_player.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/keyboard_lanes.h"
#include "platform/render/screen_pictures.h"
#include "platform/render/screenshot.h"
#include "platform/scene.h"
#include "platform/seams.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_sound.h"
#include "gameplay/lane_touch_point.h"
#include "profile/daily_reward_manager.h"
#include "profile/level_up_progress.h"
#include "profile/lives_manager.h"
#include "profile/profile_helper.h"
#include "profile/song_manager.h"
#include "screens/home/group_home_scene_manager.h"
#include "screens/home/main_menu_controller.h"
#include "screens/home_scenes.h"
#include "screens/menu_audio.h"
#include "screens/run_end_scenes.h"
#include "screens/popups/choose_language_pop_up.h"
#include "screens/settings/setting_scene_controller.h"
#include "screens/splash/splash_screen_controller.h"
#include "services/ads/ad_helper.h"
#include "services/ads/ads_quellin.h"
#include "services/ads/ads_vorlisk.h"
#include "services/ads/simulated_ad_network.h"
#include "services/ads/simulated_ad_overlay.h"
#include "services/analytics/analytics_helper.h"
#include "services/social/facebook_manager.h"
#include "services/social/social_sdk.h"

namespace tilefall::app {
namespace {

using platform::Engine;

// The hooks below call this when they run instead of holding on to a value, so they answer with
// the configuration of that moment, not the one at wiring time.
GameConfigModel& Config() { return GameManager::Instance().GameConfigs(); }

// The run on the field now, if any.
const OnManager* CurrentRun() { return Engine::Instance().FindObjectOfType<OnManager>(); }

// The run's progress from its last star to the next, 0..100 (100 once all three are reached).
int32_t PercentToNextStar(const RunOutcome& run) {
  const int perStar = run.noteCount / 3;
  if (perStar <= 0 || run.nStars >= 3) return 100;
  const int into = run.nTiles - run.nStars * perStar;
  return std::clamp(into * 100 / perStar, 0, 100);
}

// --- Navigation ---

void WireNavigation() {
  // Taken by reference, here and in the other Wire functions, because the assignments must land in
  // the object that GetSeams() hands out.
  auto& scenes = SceneManager::GetSeams();
  scenes.reportOpenScene = [](const std::string& name, bool userAction) {
    AnalyticsHelper::Instance().LogOpenScene(name, userAction);
  };
  scenes.requestInterstitial = [] {
    // Instance() is a pointer here and can be null, in which case the request for an interstitial
    // is dropped.
    if (AdHelper* ads = AdHelper::Instance()) ads->ShowInterstitial();
  };
}

// --- Ads ---

void WireAds() {
  auto& ads = AdHelper::GetSeams();
  // The managers are looked up inside the hooks, when these are called, not while wiring. That
  // matters for the order of start-up: ComposeGame runs before StartFirstScene, which is where the
  // ad manager is created.
  ads.currentScene = [] { return SceneManager::Instance().CurrentScene(); };
  ads.setSceneLoading = [](bool visible) { SceneManager::Instance().SetLoadingVisible(visible); };
  ads.hideStackLoading = [] { platform::ScreenStackManager::Instance().loadingOverlay().Hide(); };
  ads.openNotice = [](const AdNoticeData& notice) { SceneManager::Instance().OpenPopup(Scenes::Notice, notice); };
  ads.localize = [](const std::string& key) { return platform::Localization::Get(key); };
  ads.addDiamonds = [](int32_t diamonds) {
    ProfileHelper& profile = ProfileHelper::Instance();
    // The reward is added to the balance read at this moment, and the sum is stored through the
    // profile's own setter.
    profile.SetCurrentDiamond(profile.CurrentDiamond() + diamonds);
  };
  ads.videoAdsReward = [] { return Config().videoAdsReward; };
  ads.adsProvidersOrder = [] { return Config().adsProviders; };

  auto& region = AdsQuellin::GetSeams();
  region.geolocationLoaded = [] { return GeoLocationManager::Instance().IsLoaded(); };
  region.countryCode = [] {
    const auto code = GeoLocationManager::Instance().CountryCode();
    // Two things may be absent, the location record and the country code within it; both cases
    // give an empty string, so the caller gets a plain string and no null.
    return code && code->countryCode ? *code->countryCode : std::string();
  };
  region.listRegionQuellin = [] { return Config().listRegionQuellin; };

  // The desktop's ad network: the simulated one, tuned by the deployment settings.
  const DeploymentSettings& deployment = DeploymentSettings::Instance();
  AdsVorlisk& network = AdsVorlisk::Instance();
  network.SetAdUnitIds(deployment.interstitialAdId, deployment.rewardedAdId);
  // One network object goes to both AdsVorlisk and the overlay. With two separate ones, the
  // overlay would be attached to a network that AdsVorlisk does not use.
  auto simulated = SimulatedAdNetwork::Create(SimulatedAdSettings::FromDeployment());
  network.SetAdNetwork(simulated);
  // Its ads are seen as a full-screen overlay above every scene.
  InstallSimulatedAdOverlay(*simulated);
}

// --- Analytics ---

void WireAnalytics() {
  auto& analytics = AnalyticsHelper::GetSeams();
  analytics.isEndless = [] { return GameManager::Instance().SessionData().endless; };
  analytics.currentDiamond = [] { return ProfileHelper::Instance().CurrentDiamond(); };
  analytics.currentSongName = [] {
    const OnManager* run = CurrentRun();
    const auto song = run ? run->Outcome().songData : nullptr;
    return song ? song->name : std::string();
  };
  analytics.songLevelToUnlock = [](int32_t songId) -> std::optional<int32_t> {
    const auto store = GameManager::Instance().StoreData();
    if (!store) return std::nullopt;
    for (const auto& song : store->listAllSongs)
      if (song && song->ID == songId) return song->LvToUnlock;
    return std::nullopt;
  };
}

// --- Messaging and the catalogue ---

void WireMessaging() {
  EventManager::GetSeams().socialEventVersion = [] { return Config().socialEventVersion; };
  // The catalogue's leaderboard source is the high scores' own: HighScoreManager
  // installs it when the profile step brings it up (SongLeaderboardSource::Install).
}

// --- Profile ---

void WireProfile() {
  InstallLevelUpRuleInProfile();
  LevelUpProgress::GetSeams().runStarProgress = []() -> std::optional<int32_t> {
    const OnManager* run = CurrentRun();
    if (!run || GameManager::Instance().SessionData().playMode != GAME_PLAY_MODE::NORMAL) return std::nullopt;
    return PercentToNextStar(run->Outcome());
  };
  auto& songs = SongManager::GetSeams();
  songs.canPlaySong = [] { return LivesManager::Instance().CanPlaySong(); };
  songs.setNextPlayFree = [] { LivesManager::Instance().SetNextPlayFree(); };
  songs.onSongPurchased = [](int32_t price) { LevelUpProgress::Instance().OnSongPurchased(price); };
  // The desktop's stable identifier: the one the game data manager keeps in the data directory.
  GameManager::GetSeams().deviceId = [] { return GameManager::DesktopDeviceId(); };
}

// --- Screens ---

void WireScreens() {
  // Every button, switch and popup of the menus sounds through one cue player, so
  // a tab and the panel switch it starts click once.
  platform::UISound::GetSeams().play = PlayUISoundCue;
  GroupHomeSceneManager::GetSeams().buttonSound = [] { platform::UISound::Play(platform::UISoundCue::Press); };
  MainMenuController::GetSeams().startBackgroundMusic = StartMenuAudio;
  platform::KeyboardLanes::GetSeams().lanePoint = TouchLinePoint;
  // The settings show the number `tilefall --version` prints.
  SettingSceneController::GetSeams().versionText = [] { return std::string(cli::kVersion); };
}

// The daily reward is checked once each time the home screen opens (not when a
// popup over it closes); the check opens the reward popup when today's is due.
void CheckDailyRewardWhenHomeOpens() {
  auto& stack = platform::ScreenStackManager::Instance();
  // The lambda is mutable because lastHome is its memory from one focus event to the next. The
  // cast gives the capture the type const void*; a bare nullptr would make it a nullptr_t, which
  // could not take the address stored below.
  stack.onSceneFocused.Add([lastHome = static_cast<const void*>(nullptr)](const std::string& name) mutable {
    if (name != GetSceneName(Scenes::Music_)) return;
    const void* home = platform::ScreenStackManager::Instance().Top();
    // The same address on top means that the home scene only got its focus back, for example after
    // a popup closed. The pointer is compared and never followed, so it does no harm that the
    // scene it came from may be gone.
    if (home == lastHome) return;
    // Stored before the manager is asked whether it is initialised, so each opening of the home
    // screen gets one attempt, whether or not the check then runs.
    lastHome = home;
    if (DailyRewardManager::Instance().IsInitialized()) DailyRewardManager::Instance().CheckToday();
  });
}

// --- Social ---

void WireSocial(const GameHost& host) {
  auto& social = FacebookManager::GetSeams();
  social.onUserInfoReceived = [] {
    Debug::Log("Social profile received");
    // Without a live profile there is nobody to tell, and the validity test comes first so that
    // this hook does not call Instance() in that case.
    if (ProfileHelper::IsInstanceValid()) ProfileHelper::Instance().AnnouceDataChanged();
  };
  social.captureScreenPng = host.captureScreenPng ? host.captureScreenPng : [] {
    return std::optional<std::vector<uint8_t>>();
  };
  social.encodePng = [](const RgbImage& image) { return platform::EncodePng(image.width, image.height, image.rgb); };
  SocialSdk::Instance().ConnectToDeploymentHost();
}

// --- Scenes ---

// The song audio of every run: one player for the session.
class SessionAudio final : public ComposedGame {
 public:
  SessionAudio() : player(platform::OpenAudioPlayer()) {}
  std::unique_ptr<platform::AudioPlayer> player;
};

void RegisterScenes(SessionAudio& session) {
  auto& registry = platform::SceneRegistry::Instance();
  registry.Register(GetSceneName(Scenes::FirstLoad), &SplashScreenController::BuildScene);
  registry.Register(GetSceneName(Scenes::Language), &ChooseLanguagePopUp::BuildScene);
  RegisterHomeScenes();  // "Music_" and the menu layer "Menu"
  RegisterOnManagerScene(session.player.get());  // the run, through scene navigation
  RegisterRunEndScenes();  // continue offer, result, settings and the popups (the daily reward among them)
  // The home screen's and the run's pictures stay loaded across runs: going
  // home and into the next run reads no picture again.
  for (Scenes kept : {Scenes::Music_, Scenes::Menu, Scenes::OnManager})
    platform::ScreenPictures::KeepScene(GetSceneName(kept));
}

}  // namespace

std::unique_ptr<ComposedGame> ComposeGame(const GameHost& host) {
  InstallStartupSeams();  // the start-up steps' profile, services, daily reward and downloads
  WireNavigation();
  WireAds();
  WireAnalytics();
  WireMessaging();
  WireProfile();
  WireScreens();
  WireSocial(host);
  // Made before the scenes are registered, because the run's registration needs its audio. The
  // caller receives it as a ComposedGame, whose virtual destructor frees the player and the audio;
  // dropping the result early would take them from under a run.
  auto session = std::make_unique<SessionAudio>();
  RegisterScenes(*session);
  return session;
}

// --- The first scene ---

void StartFirstScene() {
  // The ad manager exists before start-up; the start-up's ads step initialises it.
  AdHelper::CreateManager();
  SceneManager::Instance();
  CheckDailyRewardWhenHomeOpens();
  PreloadMenuAudio();  // before the first frame: the menus then read no sound file
  // On its first frame this opens the splash screen, which runs the start-up steps.
  platform::GameObject* navigation = Engine::Instance().CreateObject("[TilefallSceneManager]");
  Engine::Instance().DontDestroyOnLoad(navigation);
  navigation->AddComponent<TilefallSceneManager>();
}

// --- The inventory of seams ---

std::vector<SeamState> SeamStates() {
  // Every member of every `Seams` struct the program holds, as each struct lists
  // its own; then the two seams that are installers rather than struct members.
  std::vector<SeamState> states = platform::SeamRegistry::States();
  const bool adNetwork = AdsVorlisk::IsInstanceValid() && AdsVorlisk::Instance().HasAdNetwork();
  states.push_back({"AdsVorlisk::SetAdNetwork", adNetwork});
  states.push_back({"SongLeaderboardSource::Install", SongLeaderboardSource::IsInstalled()});
  return states;
}

// Takes a fresh inventory at each call and keeps its order, so the answer depends on when it is
// asked: a seam filled later drops out of the next result. If only the ad network is missing, the
// result is the single name "AdsVorlisk::SetAdNetwork".
std::vector<std::string> UnwiredSeams() {
  std::vector<std::string> names;
  for (const SeamState& seam : SeamStates())
    if (!seam.filled) names.push_back(seam.name);
  return names;
}

}  // namespace tilefall::app
