#pragma once
// Runs the start-up steps from the splash screen and records which are done.
// `StartInitData` brings the managers up; the step routine then loads, each
// waited for: content versions, configuration, player profile; then starts
// together the song catalogue (after waiting up to 2 s of real time for the
// geolocation answer), the localisation table and the game state. The level table
// is requested once the profile is loaded and is not waited for. The game opens
// a short pause after the last of the seven step flags is set.
//
// The steps' short pauses are real time laid end to end (RealTimePauses): a step
// whose result comes at once lets the next one start in the same frame, so the
// frames' rounding is not paid once for each pause.
//
// Before the first step the packed localisation table is read and the player's
// language chosen, so that a failing step's message and the retry button are in
// that language; the localisation step then keeps that table instead of reading
// it again (it still loads a newer one the content versions name).
//
// A failing step logs its error, shows its localised message and the retry
// button; the retry resumes at the first unfinished step and runs only the steps
// not yet done. A step is never run twice at once. The localisation step's own
// failure is shown in English: it leaves no table to translate with.
//
// The profile, the services and the daily reward sit above this layer: start-up
// reaches them through `Seams`, which the composition root fills.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/startup/initialize_state.h"
#include "core/startup/real_time_pauses.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/seams.h"

namespace tilefall {

class SplashScreenView;

namespace platform {
class RoutineScheduler;
}

class GameInitializer : public platform::Component {
 public:
  static constexpr int32_t NUM_INITIALIZE_STEP = 7;
  static constexpr double kEntryDelaySeconds = 0.05;   // from the last step flag to opening the game
  static constexpr double kGeolocationWaitSeconds = 2;  // real time the catalogue waits for the answer

  // The localised message of each failing step.
  static constexpr const char* kVersionFailedKey = "er_download_version_failed";
  static constexpr const char* kConfigFailedKey = "er_download_config_failed";
  static constexpr const char* kLocalizationFailedKey = "er_download_localization_failed";
  static constexpr const char* kUserDataFailedKey = "er_download_userdata_failed";
  static constexpr const char* kStoreDataFailedKey = "er_download_storedata_failed";
  static constexpr const char* kRetryKey = "btn_retry";  // the retry button's caption
  static constexpr const char* kLevelConfigFailedText = "Error downloading config level";

  // What start-up asks of the layers above it. Filled by the composition root and
  // tests; a world reset empties them. An unset one is logged as an error when
  // it is needed; an unset `initializeUserData` fails the profile step.
  struct Seams {
    std::function<void()> initializeSocial;   // the social manager's Init
    std::function<void()> initializeProfile;  // the profile's Initialize
    // Loads the profile; calls back whether it succeeded.
    std::function<void(std::function<void(bool success)> onDone)> initializeUserData;
    std::function<void()> onUserDataReady;   // lives and high scores Initialize
    std::function<void()> onStoreDataReady;  // the daily reward's Init
    std::function<void()> initializeAds;     // the ad manager's Initialize
    std::function<void(int32_t numStart)> reportGameLaunch;  // analytics' game launch
    TILEFALL_SEAMS(GameInitializer, initializeSocial, initializeProfile, initializeUserData,
                   onUserDataReady, onStoreDataReady, initializeAds, reportGameLaunch)
  };
  static Seams& GetSeams();

  // The splash screen that shows progress, messages and the retry button.
  SplashScreenView* splashScreen = nullptr;
  // One flag per step below END; empty until InitializeGame.
  std::vector<bool> gamestepInitialized;

  void StartInitData();
  void ShowLoadingScreen();
  void InitializeGame();
  void RetryLastInitialization();
  // Ads, the analytics launch report and the A/B variants: once per start.
  void LoadGameInit();
  void LoadLanguageConfig();

  bool IsStepDone(InitializeState step) const;
  bool AllStepsDone() const;
  // Share of the step flags set, 0..1 (the splash screen's progress).
  float Progress() const;
  // The start-up's pauses, the splash screen's first one included.
  RealTimePauses& pauses() { return pauses_; }

  // Step results.
  void OnGameVersionsInitialized();
  void OnGameVersionRefreshFailed(const std::string& error);
  void OnGameConfigInitialized();
  void OnGameConfigRefreshFailed(const std::string& error);
  void OnUserDataInitialized(bool success);
  void OnStoreDataInitialized();
  void OnStoreDataRefreshFailed(const std::string& error);
  void OnGameLocalizationDataInitialized(const std::string& bytes);
  void OnGameLocalizationDataRefreshFailed(const std::string& error);
  void PrepareGameState();
  void Step5_1_DownloadConfigUserLevel();
  // Shows `message` as it is, with the retry button.
  void ShowErrorDownload(const std::string& message);
  // Shows a failing step's message (one of the keys above) and the retry button
  // as that step's failure does.
  void ShowFailure(const char* messageKey);

  // The localised text of `key`; the English text of the start-up messages when
  // the table has none (the localisation step itself may be what failed).
  static std::string LocalizedText(const std::string& key);
  // The English text of a start-up message or of the retry caption.
  static std::string EnglishText(const std::string& key);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  enum class LevelTable { NotRequested, Requested, Failed, Loaded };

  platform::Routine StepRoutine();
  platform::Routine VersionsRoutine();
  platform::Routine ConfigRoutine();
  platform::Routine UserDataRoutine();
  platform::Routine StoreDataRoutine();
  platform::Routine LocalizationRoutine();
  platform::Routine EntryRoutine();

  // Marks a step under way and returns its routine.
  platform::Routine BeginStep(InitializeState step, platform::Routine (GameInitializer::*routine)());
  // Starts a step's routine unless the step is done or already under way.
  void StartStep(InitializeState step, platform::Routine (GameInitializer::*routine)());
  bool IsRunning(InitializeState step) const { return running_[Index(step)]; }
  void SetDone(InitializeState step);
  void Fail(InitializeState step, const std::string& logged, const char* messageKey);
  void ApplyABTestOverrides();
  // Reads the packed localisation table and chooses the language before the steps.
  void ReadPackedTextsAhead();
  // The localisation step keeps the table read ahead: the language is chosen
  // again only when the final configuration offers other languages.
  void OnPackedTextsKept();
  void AddSongConfigSuffix();
  // Wraps a result callback so that it does nothing once this component is gone.
  template <typename F>
  auto WhileAlive(F call);
  static size_t Index(InitializeState step) { return static_cast<size_t>(step); }

  RealTimePauses pauses_;
  platform::RoutineScheduler* scheduler_ = nullptr;
  platform::RoutineHandle stepRoutine_ = platform::kNoRoutine;
  std::array<bool, NUM_INITIALIZE_STEP> running_{};
  // Real time each step's routine started, and the steps as a whole, for the log.
  std::array<double, NUM_INITIALIZE_STEP> stepStartedAt_{};
  double stepsStartedAt_ = 0;
  LevelTable levelTable_ = LevelTable::NotRequested;
  bool packedTextsInUse_ = false;  // the packed localisation table read before the steps
  std::vector<std::string> languagesOffered_;  // the offer the language was chosen from
  bool gameInitLoaded_ = false;
  bool storeDataSuffixAdded_ = false;
  bool entryStarted_ = false;
  bool entered_ = false;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace tilefall
