#pragma once
// Owner of the game's shared data: configuration, content versions, the launch
// counter, the song catalogue, the level table, the run choices, the graphics
// option and the device identifier. Start-up loads and refreshes them in a fixed
// order; every other part of the game reads them through the accessors.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/config/packed_data_folder.h"
#include "core/catalogue/store_data_model.h"
#include "core/config/game_config_model.h"
#include "core/config/game_data_model.h"
#include "core/config/game_version_model.h"
#include "core/config/option.h"
#include "core/config/session_data_model.h"
#include "platform/seams.h"
#include "platform/singleton.h"

namespace tilefall {

class ConfigUserLevel;  // the level table

class GameManager : public platform::SingletonMono<GameManager> {
 public:
  static constexpr const char* GAME_CONFIG_FILE = "34658328956";
  static constexpr const char* STORE_DATA_FILE = "9867934593324";
  static constexpr const char* GAME_VERSION_DATA_FILE = "54320958_20170630";
  static constexpr const char* GAME_STATE_DATA_FILE = "42364237648965435";
  static constexpr const char* ACHIEVEMENT_DATA_FILE = "395867345";
  static constexpr const char* ACHIEVEMENT_PROPERTY_DATA_FILE = "1334465436";
  // The password of the six files is the deployment setting "dataPassword".
  static const std::string& ENCRYPTION_KEY();
  static constexpr int32_t BUILTIN_CONFIG = 461;
  static constexpr int32_t BUILTIN_STORE = 415;
  static constexpr int32_t BUILTIN_ACHIEVEMENT = 391;
  static constexpr int32_t BUILTIN_LOCALIZATION = 413;
  static constexpr int32_t BUILTIN_LEVEL_CONFIG = 16;
  // The folder of the data tables packed with the application.
  static constexpr const char* BUILTIN_DATA_FOLDER = kBuiltinDataFolder.data();
  static constexpr const char* kSettingEffectKey = "SettingEffect";
  static constexpr const char* kOnboardingKey = "ONBOARDING";
  static constexpr const char* kDeviceIdFile = "device-id";

  static constexpr const char* kBuiltinStoreDataName = "MusData";
  static constexpr const char* kBuiltinLocalizationName = "MultiLangu";
  static constexpr const char* kBuiltinLevelConfigName = "boot";
  // Seconds without progress before a refresh's download gives up.
  static constexpr double kDownloadTimeout = 15;

  using Completed = std::function<void()>;
  using Failed = std::function<void(const std::string& error)>;
  // The bytes of a table (kept in a string).
  using BytesReceived = std::function<void(const std::string& bytes)>;

  GameManager();

  // Accessors.
  GameConfigModel& GameConfigs() { return *configs; }
  SessionDataModel& SessionData() { return *sessionData; }
  std::shared_ptr<StoreDataModel> StoreData() const { return storeData; }
  // The catalogue, for a tool or a test that reads its own in place of start-up's.
  void SetStoreData(std::shared_ptr<StoreDataModel> store) { storeData = std::move(store); }
  // The level table; null until start-up has read it.
  const ConfigUserLevel* LevelTable() const { return configUserLevel.get(); }
  void SetLevelTable(std::shared_ptr<ConfigUserLevel> table) { configUserLevel = std::move(table); }
  // Whether the manager and the downloads it serves log what they do.
  bool PrintDebug() const { return printDebug; }
  void SetPrintDebug(bool on) { printDebug = on; }
  // No onboarding was recorded when the manager was made: the first start.
  bool IsFirstTime() const { return isFirstTime; }
  GameVersionModel& VersionsData() { return *versionsData; }
  GameDataModel& GameData() { return *gameData; }
  Option& option();
  const std::string& DeviceID();
  // A random identifier made once per installation and kept in the data directory:
  // the desktop's stable device identifier.
  static std::string DesktopDeviceId();

  // Start-up steps, in the order start-up calls them.
  void LoadLocalGameData();
  void SaveGameData();
  void Initialize();
  void LoadLocalGameVersions();
  void RefreshGameVersionsData(const Completed& onComplete, const Failed& onError);
  void LoadGameConfigDataFromLocal();
  void RefreshGameConfigData(const Completed& onComplete, const Failed& onError);
  void RefreshLevelConfig(const Completed& onComplete, const Failed& onError);
  void RefreshStoreData(const std::string& builtinStoreDataName, const Completed& onComplete, const Failed& onError);
  // `packedInUse`, when set, says the packed localisation table is already read
  // and in use: wherever the packed table would be the outcome it is called in
  // place of reading the table again and handing it to `onComplete`.
  void RefreshLocalizationData(const BytesReceived& onComplete, const Failed& onError,
                               const Completed& packedInUse = nullptr);

  // Steps of the refreshes.
  bool LoadBuiltinStoreData(const std::string& builtinStoreDataName);
  // The packed localisation table, when it is there and reads as a table.
  std::optional<std::string> LoadLocalizationResource();
  // Hands the packed localisation table to `onComplete`; false when there is none.
  bool LoadBuiltinLocalization(const BytesReceived& onComplete);
  // Whether `text` has the localisation table's shape: a header naming at least
  // one language and at least one keyed row, and no NUL byte.
  static bool IsLocalizationTable(std::string_view text);

  void SaveStoreData();
  void SaveGameConfigData();
  void SaveGameVersionsData();
  void SaveAchievementData(const std::string& propertyData, const std::string& achievementData);

  // Picks and applies the graphics quality.
  void SettingEffect();

  // What the manager asks of the platform and of the layers above it. Filled by
  // the composition root and tests; a world reset empties them.
  struct Seams {
    // The platform's stable device identifier. Unset: on the desktop a random
    // identifier made once and kept in the data directory.
    std::function<std::string()> deviceId;
    // Runs when the application returns from the background (the daily reward
    // is re-evaluated). Unset: an error is logged.
    std::function<void()> onGameResume;
    // The content downloader (core cannot call it itself). `downloadAndCacheAsset`
    // keeps the copy under `version` and serves it again without the network;
    // `downloadAsset` keeps nothing. Exactly one of the two callbacks runs, on a
    // later frame; `onFinished` gets the body. Unset: the refresh fails, logged.
    std::function<void(const std::string& url, int32_t version, double timeout, Failed onFail,
                       BytesReceived onFinished)>
        downloadAndCacheAsset;
    std::function<void(const std::string& url, double timeout, Failed onFail, BytesReceived onFinished)>
        downloadAsset;
    TILEFALL_SEAMS(GameManager, deviceId, onGameResume, downloadAndCacheAsset, downloadAsset)
  };
  static Seams& GetSeams();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnApplicationPause(bool paused) override;

 private:
  void DebugLog(const std::string& text) const;
  // Reads a record file; a file that exists but cannot be read is moved aside first.
  template <typename T>
  std::shared_ptr<T> ReadRecord(const std::string& path);

  bool printDebug = true;
  std::shared_ptr<GameConfigModel> configs;
  std::shared_ptr<ConfigUserLevel> configUserLevel;
  std::shared_ptr<SessionDataModel> sessionData;
  std::shared_ptr<StoreDataModel> storeData;
  std::shared_ptr<GameVersionModel> versionsData;
  std::shared_ptr<GameDataModel> gameData;
  std::string deviceID;
  bool deviceIDFetched = false;
  std::string storedataWritePath, gamestateWritePath, gameconfigWritePath, gameversionWritePath,
      achievementPropertiesWritePath, achievementDataWritePath;
  bool isFirstTime = false;
  std::unique_ptr<Option> option_;
  bool settingEffectChecked_ = false;
};

}  // namespace tilefall
