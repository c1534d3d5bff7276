// Sections: set-up, the step routine, the steps and their results, failures,
// the entry routine.
#include "core/startup/game_initializer.h"

#include <cmath>
#include <map>
#include <string_view>

#include "core/abtest/ab_test_manager.h"
#include "core/game_manager.h"
#include "core/geolocation/geo_location_manager.h"
#include "core/messaging/message_bus.h"
#include "core/navigation/scene_manager.h"
#include "core/startup/language_choice.h"
#include "core/startup/splash_screen_view.h"
#include "core/unwired_seam.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/routine_scheduler.h"
#include "platform/singleton.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/localization.h"

namespace tilefall {
namespace {

constexpr double kVersionsDelay = 0.01;
constexpr double kConfigDelay = 0.01;
constexpr double kUserDataDelay = 0.05;
constexpr double kLocalizationDelay = 0.05;

// Engine real time in seconds, used for the logged durations and for the limit on the geolocation
// wait.
double RealNow() { return platform::Engine::Instance().Time().realtimeSinceStartup; }

// Runs a seam that only brings something up; an unset one is logged.
void RunSeam(const std::function<void()>& seam, const char* name) {
  if (seam) {
    seam();
  } else {
    ReportUnwiredSeam(name);
  }
}

const char* StepName(InitializeState step) {
  switch (step) {
    case InitializeState::GameStarted: return "GameStarted";
    case InitializeState::GameVersions: return "GameVersions";
    case InitializeState::GameConfigs: return "GameConfigs";
    case InitializeState::GameLocalization: return "GameLocalization";
    case InitializeState::UserData: return "UserData";
    case InitializeState::GameStates: return "GameStates";
    case InitializeState::GameStoreData: return "GameStoreData";
    case InitializeState::END: break;
  }
  return "END";
}

// Rounds to the nearest whole millisecond: 0.0126 s is logged as "13 ms".
std::string Milliseconds(double seconds) { return std::to_string(static_cast<long>(std::lround(seconds * 1000))) + " ms"; }

// An address without its scheme and host: the static file host is a deployment
// setting and stays out of the log.
std::string AddressPath(const std::string& url) {
  // The search for the path starts 3 characters after the scheme's end, past "://", or its slashes
  // would be taken for the start of the path. A text without a scheme comes back whole, and a bare
  // host gives "/".
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const auto path = url.find('/', scheme + 3);
  return path == std::string::npos ? "/" : url.substr(path);
}

// The value an override forces, when it is one of the experiment's options.
void ApplyOverride(int32_t value, const std::vector<std::string>& options, int32_t& option, const char* name) {
  // A negative value means no override. Otherwise the value is an index from 0: with three
  // options, 2 is taken, while 3 logs a warning and leaves `option` as it was.
  if (value < 0) return;
  if (static_cast<size_t>(value) >= options.size()) {
    Debug::LogWarning(std::string("The configuration's override of ") + name + " (" + std::to_string(value) +
                      ") is not one of its options; the drawn variant stays");
    return;
  }
  option = value;
}

}  // namespace

// --- Set-up ---

GameInitializer::Seams& GameInitializer::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

// The wrapper holds only a weak pointer to `lifetime_`, so a callback kept by a manager does not
// prolong the token's life. Callbacks passed in capture `this`; the expiry check comes before the
// call, so a late answer never touches a destroyed component.
template <typename F>
auto GameInitializer::WhileAlive(F call) {
  return [alive = std::weak_ptr<int>(lifetime_), call = std::move(call)](auto&&... args) {
    if (alive.expired()) return;
    call(std::forward<decltype(args)>(args)...);
  };
}

// Can run more than once, because `StartInitData` also calls it directly: a scheduler already
// found is kept, and one is added only when the object has none.
void GameInitializer::Awake() {
  if (!scheduler_) scheduler_ = gameObject().GetComponent<platform::RoutineScheduler>();
  if (!scheduler_) scheduler_ = gameObject().AddComponent<platform::RoutineScheduler>();
}

// Drops the one strong reference to the token, which turns every callback made by `WhileAlive`
// into a no-op from here on.
void GameInitializer::OnDestroy() { lifetime_.reset(); }

// Brings the managers up first and starts the steps last, through `ShowLoadingScreen`, since the
// step routines call these managers and need the scheduler.
void GameInitializer::StartInitData() {
  Awake();  // the scheduler, even when this runs before the object's first activation
  platform::TweenRunner::Instance();
  MessageBus::Instance().Initialize();
  if (splashScreen) splashScreen->Initialize();
  GameManager& data = GameManager::Instance();
  data.LoadLocalGameData();
  data.SaveGameData();
  data.Initialize();
  SceneManager::Instance().Initialize();
  GeoLocationManager::Instance().Initialize();
  // The note player manager has no set-up of its own; runs create it when they need it.
  Debug::Log("Game is initializing...");
  RunSeam(GetSeams().initializeSocial, "GameInitializer::Seams::initializeSocial");
  ShowLoadingScreen();
}

void GameInitializer::ShowLoadingScreen() {
  if (splashScreen) splashScreen->ShowLoading();
  InitializeGame();
}

void GameInitializer::InitializeGame() {
  gamestepInitialized.assign(NUM_INITIALIZE_STEP, false);
  running_.fill(false);
  gamestepInitialized[Index(InitializeState::GameStarted)] = true;
  stepsStartedAt_ = RealNow();
  stepStartedAt_.fill(stepsStartedAt_);
  Debug::Log("Initializing game...");
  ReadPackedTextsAhead();
  stepRoutine_ = scheduler_->StartRoutine(StepRoutine());
  GameManager::Instance().DeviceID();  // fetched early
}

void GameInitializer::RetryLastInitialization() {
  if (splashScreen) {
    splashScreen->HideMessage();
    splashScreen->HideRetryButton();
  }
  // One step routine at a time: the one that stopped at the failure is replaced,
  // and with it any waited step it was running.
  scheduler_->StopRoutine(stepRoutine_);
  for (InitializeState waited : {InitializeState::GameVersions, InitializeState::GameConfigs, InitializeState::UserData})
    running_[Index(waited)] = false;
  stepRoutine_ = scheduler_->StartRoutine(StepRoutine());
  // The level table is requested once the profile is loaded; a failed request is
  // what the retry button also offers to repeat.
  if (levelTable_ == LevelTable::Failed) Step5_1_DownloadConfigUserLevel();
}

void GameInitializer::LoadGameInit() {
  // The mark is set before the work, so a second configuration result can't start the ads or
  // report the launch again.
  if (gameInitLoaded_) return;
  gameInitLoaded_ = true;
  // Ads.
  RunSeam(GetSeams().initializeAds, "GameInitializer::Seams::initializeAds");
  // Analytics: the launch, then the A/B variants.
  if (const auto& report = GetSeams().reportGameLaunch) {
    report(GameManager::Instance().GameData().numStart);
  } else {
    ReportUnwiredSeam("GameInitializer::Seams::reportGameLaunch");
  }
  ABTestManager::Instance().Initialize();
}

void GameInitializer::LoadLanguageConfig() {
  languagesOffered_ = GameManager::Instance().GameConfigs().localizeConfig;
  ChooseStartupLanguage(languagesOffered_);
}

void GameInitializer::ReadPackedTextsAhead() {
  // The configuration is not loaded yet: its defaults offer the packed languages.
  // A table that cannot be read is logged here and left to the localisation
  // step, which fails in English when it cannot read it either.
  const auto bytes = GameManager::Instance().LoadLocalizationResource();
  packedTextsInUse_ = bytes && platform::Localization::LoadCsv(*bytes);
  if (packedTextsInUse_) LoadLanguageConfig();
}

bool GameInitializer::IsStepDone(InitializeState step) const {
  const size_t i = Index(step);
  // The bounds check makes every step count as not done while the vector is still empty.
  return i < gamestepInitialized.size() && gamestepInitialized[i];
}

bool GameInitializer::AllStepsDone() const {
  // Without the size check an empty vector would pass the loop below and count as all steps done.
  if (gamestepInitialized.size() != static_cast<size_t>(NUM_INITIALIZE_STEP)) return false;
  for (bool done : gamestepInitialized)
    if (!done) return false;
  return true;
}

float GameInitializer::Progress() const {
  int done = 0;
  // Three flags set give 3/7, about 0.43; before `InitializeGame` the loop finds nothing and the
  // result is 0.
  for (bool flag : gamestepInitialized) done += flag ? 1 : 0;
  return static_cast<float>(done) / static_cast<float>(NUM_INITIALIZE_STEP);
}

// --- The step routine ---

platform::Routine GameInitializer::BeginStep(InitializeState step, platform::Routine (GameInitializer::*routine)()) {
  running_[Index(step)] = true;
  stepStartedAt_[Index(step)] = RealNow();
  return (this->*routine)();
}

void GameInitializer::StartStep(InitializeState step, platform::Routine (GameInitializer::*routine)()) {
  if (IsStepDone(step) || IsRunning(step)) return;
  scheduler_->StartRoutine(BeginStep(step, routine));
}

void GameInitializer::SetDone(InitializeState step) {
  running_[Index(step)] = false;
  const double now = RealNow();
  Debug::Log("Start-up step " + std::string(StepName(step)) + " done in " + Milliseconds(now - stepStartedAt_[Index(step)]) +
             " (" + Milliseconds(now - stepsStartedAt_) + " after the steps began)");
  if (Index(step) < gamestepInitialized.size()) gamestepInitialized[Index(step)] = true;
  // The last flag starts the entry at once: its pause follows the step's own.
  if (AllStepsDone() && !entryStarted_) {
    entryStarted_ = true;
    scheduler_->StartRoutine(EntryRoutine());
  }
}

platform::Routine GameInitializer::StepRoutine() {
  struct Waited {
    InitializeState step;
    platform::Routine (GameInitializer::*routine)();
  };
  static constexpr Waited kWaited[] = {
      {InitializeState::GameVersions, &GameInitializer::VersionsRoutine},
      {InitializeState::GameConfigs, &GameInitializer::ConfigRoutine},
      {InitializeState::UserData, &GameInitializer::UserDataRoutine},
  };
  for (const Waited& waited : kWaited) {
    // Run inside this routine: a result that comes at once lets the next step
    // start in the same frame; one that comes later is seen in the next frame.
    if (!IsStepDone(waited.step) && !IsRunning(waited.step)) co_await BeginStep(waited.step, waited.routine);
    while (!IsStepDone(waited.step)) {
      // A step that ended without its flag has failed: the retry starts over here.
      if (!IsRunning(waited.step)) co_return;
      co_await platform::NextFrame();
    }
  }
  StartStep(InitializeState::GameStoreData, &GameInitializer::StoreDataRoutine);
  StartStep(InitializeState::GameLocalization, &GameInitializer::LocalizationRoutine);
  if (!IsStepDone(InitializeState::GameStates)) PrepareGameState();
}

// --- The steps and their results ---

platform::Routine GameInitializer::VersionsRoutine() {
  co_await pauses_.For(kVersionsDelay);
  GameManager::Instance().LoadLocalGameVersions();
  GameManager::Instance().RefreshGameVersionsData(WhileAlive([this] { OnGameVersionsInitialized(); }),
                                                  WhileAlive([this](const std::string& e) { OnGameVersionRefreshFailed(e); }));
}

void GameInitializer::OnGameVersionsInitialized() { SetDone(InitializeState::GameVersions); }

void GameInitializer::OnGameVersionRefreshFailed(const std::string& error) {
  Fail(InitializeState::GameVersions, "Error downloading game version data: " + error, kVersionFailedKey);
}

platform::Routine GameInitializer::ConfigRoutine() {
  GameManager::Instance().LoadGameConfigDataFromLocal();
  co_await pauses_.For(kConfigDelay);
  Debug::Log("Initializing game config...");
  GameManager::Instance().RefreshGameConfigData(WhileAlive([this] { OnGameConfigInitialized(); }),
                                                WhileAlive([this](const std::string& e) { OnGameConfigRefreshFailed(e); }));
}

void GameInitializer::OnGameConfigInitialized() {
  // Overrides go in before the flag is set, because the catalogue step later builds its address
  // from the song variant.
  ApplyABTestOverrides();
  Debug::Log("storeDataURL: " + AddressPath(GameManager::Instance().GameConfigs().storeDataURL));
  // This only sets the flag. The step routine notices it at its next poll, so the rest of this
  // method runs before the profile step starts.
  SetDone(InitializeState::GameConfigs);
  // A missing key reads as 0, so the effect set-up runs when nothing is stored as well as when 0
  // is.
  if (platform::PlayerPrefs::GetInt(GameManager::kSettingEffectKey, 0) == 0) GameManager::Instance().SettingEffect();
  // Ads and analytics come up once the configuration they read is final.
  LoadGameInit();
}

void GameInitializer::ApplyABTestOverrides() {
  // Each option is handed over by reference and changed in place in the A/B manager; a
  // configuration value that is negative or out of range keeps the variant already there.
  const GameConfigModel& config = GameManager::Instance().GameConfigs();
  ABTestManager& ab = ABTestManager::Instance();
  ApplyOverride(config.songConfigOverride, ABTestManager::SongConfigOptions(), ab.SongConfigOption, "songConfigOverride");
  ApplyOverride(config.levelConfigOverride, ABTestManager::LevelConfigOptions(), ab.LevelConfigOption,
                "levelConfigOverride");
  ApplyOverride(config.inGameAchievementOverride, ABTestManager::InGameAchievementOptions(),
                ab.InGameAchievementOption, "inGameAchievementOverride");
  ApplyOverride(config.interstitialPolicy, ABTestManager::InterstitialPolicyOptions(), ab.InterstitialPolicy,
                "interstitialPolicy");
  ApplyOverride(config.day0NotificationOverride, ABTestManager::Day0PnOptions(), ab.Day0PnOption,
                "day0NotificationOverride");
}

void GameInitializer::OnGameConfigRefreshFailed(const std::string& error) {
  Fail(InitializeState::GameConfigs, "Error downloading game config data " + error, kConfigFailedKey);
}

platform::Routine GameInitializer::UserDataRoutine() {
  RunSeam(GetSeams().initializeProfile, "GameInitializer::Seams::initializeProfile");
  co_await pauses_.For(kUserDataDelay);
  Debug::Log("Initializing user data...");
  const auto& load = GetSeams().initializeUserData;
  if (!load) {
    ReportUnwiredSeam("GameInitializer::Seams::initializeUserData");
    OnUserDataInitialized(false);
    co_return;
  }
  load(WhileAlive([this](bool success) { OnUserDataInitialized(success); }));
}

void GameInitializer::OnUserDataInitialized(bool success) {
  if (!success) {
    Fail(InitializeState::UserData, "Error loading user data", kUserDataFailedKey);
    return;
  }
  // Runs before the flag is set, so these services have been called before the steps that wait for
  // the profile can start.
  RunSeam(GetSeams().onUserDataReady, "GameInitializer::Seams::onUserDataReady");
  SetDone(InitializeState::UserData);
  Step5_1_DownloadConfigUserLevel();
}

void GameInitializer::Step5_1_DownloadConfigUserLevel() {
  // Only a table never requested or one that failed goes further, so a retry pressed during a
  // download does not ask twice.
  if (levelTable_ == LevelTable::Requested || levelTable_ == LevelTable::Loaded) return;
  // Set before the request, so that an answer given during the call is not overwritten by
  // `Requested`.
  levelTable_ = LevelTable::Requested;
  // The table arrives whether or not the splash screen is still there; only a
  // splash screen still shown is told of a failure.
  GameManager::Instance().RefreshLevelConfig(WhileAlive([this] { levelTable_ = LevelTable::Loaded; }),
                                             WhileAlive([this](const std::string& error) {
                                               levelTable_ = LevelTable::Failed;
                                               Debug::LogError(std::string(kLevelConfigFailedText) + ": " + error);
                                               if (!entered_) ShowErrorDownload(kLevelConfigFailedText);
                                             }));
}

platform::Routine GameInitializer::StoreDataRoutine() {
  const double start = RealNow();
  // Checked every frame: the answer (or its failure) is seen in the frame after it comes.
  while (!GeoLocationManager::Instance().IsLoaded() && RealNow() - start < kGeolocationWaitSeconds) {
    co_await platform::NextFrame();
  }
  const std::string builtin = std::string(GameManager::BUILTIN_DATA_FOLDER) + GameManager::kBuiltinStoreDataName;
  AddSongConfigSuffix();
  Debug::Log("Initializing store data...");
  GameManager::Instance().RefreshStoreData(builtin, WhileAlive([this] { OnStoreDataInitialized(); }),
                                           WhileAlive([this](const std::string& e) { OnStoreDataRefreshFailed(e); }));
}

void GameInitializer::AddSongConfigSuffix() {
  // Once per start: a retried catalogue step must not add the suffix again.
  if (storeDataSuffixAdded_) return;
  storeDataSuffixAdded_ = true;
  std::string& url = GameManager::Instance().GameConfigs().storeDataURL;
  const std::string suffix = ABTestManager::Instance().SongConfigExtension();
  const auto slash = url.rfind('/');
  const auto dot = url.rfind('.');
  // Only a dot after the last slash starts an extension. With the suffix "_b", "data/store.json"
  // has its slash at 4 and its dot at 10 and becomes "data/store_b.json"; in "v1.2/store" the dot
  // at 2 lies before the slash at 4, so the suffix goes to the end.
  const bool dotInFileName = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  url.insert(dotInFileName ? dot : url.size(), suffix);
}

void GameInitializer::OnStoreDataInitialized() {
  Debug::Log("Store data initialized...");
  SetDone(InitializeState::GameStoreData);
  // Although the flag is already set, this still runs before the game is entered, because the
  // entry routine only sees the flag at a later poll.
  RunSeam(GetSeams().onStoreDataReady, "GameInitializer::Seams::onStoreDataReady");
}

void GameInitializer::OnStoreDataRefreshFailed(const std::string& error) {
  Fail(InitializeState::GameStoreData, "Error downloading store data " + error, kStoreDataFailedKey);
}

platform::Routine GameInitializer::LocalizationRoutine() {
  Debug::Log("Initializing game localization...");
  co_await pauses_.For(kLocalizationDelay);
  GameManager::Completed keep;
  if (packedTextsInUse_) keep = WhileAlive([this] { OnPackedTextsKept(); });
  GameManager::Instance().RefreshLocalizationData(
      WhileAlive([this](const std::string& bytes) { OnGameLocalizationDataInitialized(bytes); }),
      WhileAlive([this](const std::string& e) { OnGameLocalizationDataRefreshFailed(e); }), keep);
}

void GameInitializer::OnPackedTextsKept() {
  if (GameManager::Instance().GameConfigs().localizeConfig != languagesOffered_) LoadLanguageConfig();
  SetDone(InitializeState::GameLocalization);
}

void GameInitializer::OnGameLocalizationDataInitialized(const std::string& bytes) {
  if (bytes.empty()) {
    Debug::LogWarning("Can't load localization CSV");
  } else if (platform::Localization::LoadCsv(bytes)) {
    LoadLanguageConfig();
  } else if (packedTextsInUse_) {
    OnPackedTextsKept();  // the table read ahead stays (the failed load is logged)
    return;
  } else {
    OnGameLocalizationDataRefreshFailed("the table does not load");
    return;
  }
  SetDone(InitializeState::GameLocalization);
}

void GameInitializer::OnGameLocalizationDataRefreshFailed(const std::string& error) {
  Fail(InitializeState::GameLocalization, "Error downloading game localization data: " + error, kLocalizationFailedKey);
}

// There is nothing to wait for, so the flag is set at once. The check in `StepRoutine` keeps a
// retry from logging this step again.
void GameInitializer::PrepareGameState() { SetDone(InitializeState::GameStates); }

// --- Failures ---

void GameInitializer::Fail(InitializeState step, const std::string& logged, const char* messageKey) {
  running_[Index(step)] = false;
  Debug::LogError(logged);
  ShowFailure(messageKey);
}

void GameInitializer::ShowFailure(const char* messageKey) {
  if (!splashScreen) return;
  // The localisation step fails when no table could be read: nothing to translate with.
  if (std::string_view(messageKey) == kLocalizationFailedKey) {
    splashScreen->ShowMessage(EnglishText(messageKey));
    splashScreen->ShowRetryButton(EnglishText(kRetryKey));
    return;
  }
  splashScreen->ShowMessage(LocalizedText(messageKey));
  splashScreen->ShowRetryButton(LocalizedText(kRetryKey));
}

void GameInitializer::ShowErrorDownload(const std::string& message) {
  if (!splashScreen) return;
  splashScreen->ShowMessage(message);
  splashScreen->ShowRetryButton(LocalizedText(kRetryKey));
}

namespace {

// The English text of a start-up message or of the retry caption, or none.
const std::string* EnglishTextOf(const std::string& key) {
  using Init = GameInitializer;
  static const std::map<std::string, std::string> kEnglish = {
      {Init::kVersionFailedKey, "Could not check for new content. Please try again."},
      {Init::kConfigFailedKey, "Could not load the game settings. Please try again."},
      {Init::kLocalizationFailedKey, "Could not load the texts of the game. Please try again."},
      {Init::kUserDataFailedKey, "Could not load your progress. Please try again."},
      {Init::kStoreDataFailedKey, "Download failed. Please check your connection and try again."},
      {Init::kRetryKey, "Retry"},
  };
  const auto it = kEnglish.find(key);
  return it == kEnglish.end() ? nullptr : &it->second;
}

}  // namespace

std::string GameInitializer::LocalizedText(const std::string& key) {
  if (platform::Localization::Exists(key)) return platform::Localization::Get(key);
  const std::string* english = EnglishTextOf(key);
  return english ? *english : platform::Localization::Get(key);
}

std::string GameInitializer::EnglishText(const std::string& key) {
  const std::string* english = EnglishTextOf(key);
  return english ? *english : key;
}

// --- The entry routine ---

platform::Routine GameInitializer::EntryRoutine() {
  co_await pauses_.For(kEntryDelaySeconds);
  entered_ = true;
  Debug::Log("Start-up steps done in " + Milliseconds(RealNow() - stepsStartedAt_) + "; entering the game");
  if (splashScreen) splashScreen->EnterGame();
}

}  // namespace tilefall
