/*
 * Loads the game's shared records from password-encrypted files in the data directory, puts
 * defaults in place of those that do not read whole, and writes them back on request. The
 * constructor makes empty records and full file paths; the load steps then swap in what the files
 * hold. Versions and configuration must both be loaded before the configuration refresh, which
 * compares them. The same object keeps the device identifier, made once and stored, and picks the
 * graphics quality once, applying the stored choice afterwards.
 */
#include "core/game_manager.h"

#include <nlohmann/json.hpp>
#include <exception>
#include <random>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/config/check_screen_api.h"
#include "core/config/deployment_settings.h"
#include "core/files/file_utilities.h"
#include "core/unwired_seam.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"

namespace tilefall {
namespace {

using platform::Debug;
using platform::PlayerPrefs;

constexpr int kTargetFrameRate = 60;
constexpr size_t kDeviceIdLength = 32;

// What the device identifier file holds when whole: 32 lowercase hex digits.
bool IsDeviceId(std::string_view id) {
  // The length must match exactly, so a file with a trailing newline (33 bytes) or with uppercase
  // digits is not an identifier.
  return id.size() == kDeviceIdLength &&
         id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// How each stored record is named when it is damaged, and what replaces it.
template <typename T>
constexpr std::pair<const char*, const char*> RecordWords() {
  // The first words open the sentence MoveDamagedAside logs and the second close it, hence the
  // capital and the missing full stop.
  if constexpr (std::is_same_v<T, GameDataModel>) return {"The game data", "new game data is started"};
  if constexpr (std::is_same_v<T, GameVersionModel>) return {"The content versions", "the packed versions are used"};
  if constexpr (std::is_same_v<T, GameConfigModel>)
    return {"The game configuration", "the packed configuration is used"};
  return {"A record", "defaults are used"};
}

}  // namespace

// Returns the stored identifier when it is whole, otherwise makes and stores a new one. A missing
// file goes straight to making one. So does an unreadable file, but SaveFile refuses to write over
// that, so the new identifier then lasts for this run alone.
std::string GameManager::DesktopDeviceId() {
  ReadStatus status = ReadStatus::Read;
  if (auto stored = FileUtilities::LoadFile(GameManager::kDeviceIdFile, false, &status)) {
    std::string id(stored->begin(), stored->end());
    if (IsDeviceId(id)) return id;
    // Kept for support: the old identifier may still be needed to find this player's data.
    const auto aside = FileUtilities::MoveAside(GameManager::kDeviceIdFile, false, false);
    // MoveAside was told not to log, so this one error carries both the damage and the new name.
    // If the move failed, the file stays held and the save below is refused.
    Debug::LogError("The device identifier " + FileUtilities::GetWritablePath(GameManager::kDeviceIdFile) +
                    " is damaged (not " + std::to_string(kDeviceIdLength) + " hex digits); " +
                    (aside ? "it is moved aside to " + *aside + " and " : std::string()) +
                    "a new identifier is made");
  } else if (status == ReadStatus::TooLarge) {
    // LoadFile checks the bound before reading, so there are no bytes to examine here and the size
    // itself is the damage.
    const auto aside = FileUtilities::MoveAside(GameManager::kDeviceIdFile, false, false);
    Debug::LogError("The device identifier " + FileUtilities::GetWritablePath(GameManager::kDeviceIdFile) +
                    " is damaged (over the record bound); " +
                    (aside ? "it is moved aside to " + *aside + " and " : std::string()) +
                    "a new identifier is made");
  }
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Each digit carries 4 random bits, so 32 digits give 128.
  for (int i = 0; i < 32; ++i) id += kHex[random() % 16];
  if (!FileUtilities::SaveFile(std::string_view(id), GameManager::kDeviceIdFile)) {
    Debug::LogWarning("The device identifier could not be stored; it is new on every start");
  }
  return id;
}

// Looked up at each call rather than kept, so settings loaded after the manager was made still
// count.
const std::string& GameManager::ENCRYPTION_KEY() { return DeploymentSettings::Instance().dataPassword; }

GameManager::Seams& GameManager::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

// The four records made here are dereferenced unchecked by their accessors, so they must not be
// null even before loading. The catalogue and the level table stay null until set.
GameManager::GameManager()
    : configs(std::make_shared<GameConfigModel>()),
      sessionData(std::make_shared<SessionDataModel>()),
      versionsData(std::make_shared<GameVersionModel>()),
      gameData(std::make_shared<GameDataModel>()) {
  // These are full paths, which is why the reads and writes below pass true for the absolute-path
  // argument.
  storedataWritePath = FileUtilities::GetWritablePath(STORE_DATA_FILE);
  gamestateWritePath = FileUtilities::GetWritablePath(GAME_STATE_DATA_FILE);
  gameconfigWritePath = FileUtilities::GetWritablePath(GAME_CONFIG_FILE);
  gameversionWritePath = FileUtilities::GetWritablePath(GAME_VERSION_DATA_FILE);
  achievementPropertiesWritePath = FileUtilities::GetWritablePath(ACHIEVEMENT_PROPERTY_DATA_FILE);
  achievementDataWritePath = FileUtilities::GetWritablePath(ACHIEVEMENT_DATA_FILE);
  // Decided once: recording the onboarding later in this run does not change the answer.
  isFirstTime = PlayerPrefs::GetInt(kOnboardingKey, -1) == -1;
  platform::Device::SetTargetFrameRate(kTargetFrameRate);
  platform::Device::SetScreenSleepEnabled(false);
}

void GameManager::Awake() {}

void GameManager::OnEnable() {
  if (settingEffectChecked_) return;
  settingEffectChecked_ = true;
  // The key is 1 only after SettingEffect has run before, so this reapplies a stored choice. On a
  // new installation nothing happens here, and the first pick waits for a direct call.
  if (PlayerPrefs::GetInt(kSettingEffectKey, 0) == 1) SettingEffect();
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) return;
  if (GetSeams().onGameResume) {
    GetSeams().onGameResume();
  } else {
    ReportUnwiredSeam("GameManager::Seams::onGameResume");
  }
}

void GameManager::DebugLog(const std::string& text) const {
  if (printDebug) Debug::Log(text);
}

Option& GameManager::option() {
  if (!option_) option_ = std::make_unique<Option>();
  return *option_;
}

// The first answer, even an empty one, is kept, so the deviceId seam must be filled before the
// first call.
const std::string& GameManager::DeviceID() {
  if (!deviceIDFetched) {
    deviceIDFetched = true;
    if (GetSeams().deviceId) {
      deviceID = GetSeams().deviceId();
    } else {
      ReportUnwiredSeam("GameManager::Seams::deviceId");
      deviceID = DesktopDeviceId();
    }
  }
  return deviceID;
}

template <typename T>
std::shared_ptr<T> GameManager::ReadRecord(const std::string& path) {
  // A record that does not read whole is kept aside for support, never written over.
  const auto [what, consequence] = RecordWords<T>();
  // Null unless the record read whole; each caller puts its own default in place, since the
  // accessors need a record.
  return FileUtilities::LoadRecordOrMoveAside<T>(path, ENCRYPTION_KEY(), true, what, consequence);
}

void GameManager::LoadLocalGameData() {
  gameData = ReadRecord<GameDataModel>(gamestateWritePath);
  if (!gameData) {
    DebugLog("No local game data found, creating new one...");
    gameData = std::make_shared<GameDataModel>();
  }
  // Counted in memory; the file changes when SaveGameData runs.
  gameData->numStart += 1;
}

void GameManager::SaveGameData() {
  FileUtilities::SerializeObjectToFile(gameData, gamestateWritePath, ENCRYPTION_KEY(), true);
}

void GameManager::Initialize() {
  platform::GameObject* solid = platform::Engine::Instance().Find("SolidCamera");
  if (!solid) return;
  if (auto* camera = solid->GetComponent<platform::Camera>()) camera->SetClearFlags(platform::CameraClearFlags::Nothing);
}

void GameManager::LoadLocalGameVersions() {
  versionsData = ReadRecord<GameVersionModel>(gameversionWritePath);
  if (!versionsData) {
    versionsData = std::make_shared<GameVersionModel>();
    versionsData->config = BUILTIN_CONFIG;
    versionsData->store = BUILTIN_STORE;
    versionsData->achievement = BUILTIN_ACHIEVEMENT;
    versionsData->localization = BUILTIN_LOCALIZATION;
    versionsData->configLevel = BUILTIN_LEVEL_CONFIG;
    return;
  }
  // A file left by an earlier installation is honoured, but never below what is packed.
  versionsData->config = std::max(versionsData->config, BUILTIN_CONFIG);
  // With 391 packed, a stored 380 becomes 391 while a stored 400 stays.
  versionsData->achievement = std::max(versionsData->achievement, BUILTIN_ACHIEVEMENT);
  versionsData->localization = std::max(versionsData->localization, BUILTIN_LOCALIZATION);
  versionsData->store = std::max(versionsData->store, BUILTIN_STORE);
  versionsData->configLevel = std::max(versionsData->configLevel, BUILTIN_LEVEL_CONFIG);
}

// Completes before returning and leaves the versions as LoadLocalGameVersions set them.
void GameManager::RefreshGameVersionsData(const Completed& onComplete, const Failed&) {
  if (onComplete) onComplete();
}

void GameManager::LoadGameConfigDataFromLocal() {
  configs = ReadRecord<GameConfigModel>(gameconfigWritePath);
  if (!configs) configs = std::make_shared<GameConfigModel>();
}

// Calls onComplete once on each path, before returning. With 461 packed: configuration 450 and
// wanted version 461 gives defaults, saved; 450 and 470 gives defaults, not saved; 461 and 470
// keeps the loaded configuration.
void GameManager::RefreshGameConfigData(const Completed& onComplete, const Failed&) {
  if (configs->configVersion == versionsData->config) {
    Debug::Log("No changed in game config version, skipping updates...");
    if (onComplete) onComplete();
    return;
  }
  if (configs->configVersion != BUILTIN_CONFIG) {
    // Replaces the object, so a reference taken earlier from GameConfigs() must be fetched again.
    configs = std::make_shared<GameConfigModel>();
    if (BUILTIN_CONFIG == versionsData->config) {
      SaveGameConfigData();
      if (onComplete) onComplete();
      return;
    }
  }
  if (onComplete) onComplete();
  DebugLog("Can not connect to the Internet, using local game config");
}

void GameManager::SaveStoreData() {
  if (!storeData) return;
  // Compact output with UTF-8 kept as it is; the replace handler substitutes invalid bytes, where
  // the default handler would throw.
  const std::string text = nlohmann::json(*storeData).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  FileUtilities::SaveFileWithPassword(text, storedataWritePath, ENCRYPTION_KEY(), true);
}

void GameManager::SaveGameConfigData() {
  FileUtilities::SerializeObjectToFile(configs, gameconfigWritePath, ENCRYPTION_KEY(), true);
}

void GameManager::SaveGameVersionsData() {
  FileUtilities::SerializeObjectToFile(versionsData, gameversionWritePath, ENCRYPTION_KEY(), true);
}

void GameManager::SaveAchievementData(const std::string& propertyData, const std::string& achievementData) {
  // An empty text means nothing to store: its file keeps its old content, and the other is still
  // written.
  if (!propertyData.empty()) {
    FileUtilities::SaveFileWithPassword(propertyData, achievementPropertiesWritePath, ENCRYPTION_KEY(), true);
  }
  if (!achievementData.empty()) {
    FileUtilities::SaveFileWithPassword(achievementData, achievementDataWritePath, ENCRYPTION_KEY(), true);
  }
}

void GameManager::SettingEffect() {
  Debug::Log("setting effect");
  try {
    if (PlayerPrefs::GetInt(kSettingEffectKey, 0) == 0) {
      // Marked before measuring, so later calls skip the measurement and go by the stored option.
      PlayerPrefs::SetInt(kSettingEffectKey, 1);
      PlayerPrefs::Save();
      const bool weakTextures = platform::Device::maxTextureSize() < CheckScreenAPI::MAX_TEXTURE_REQUIRE;
      // Both factors are widened first: 8 times 400000000 is 3200000000, beyond a 32-bit int.
      const int64_t processorPower =
          int64_t{platform::Device::processorCount()} * int64_t{platform::Device::processorFrequency()};
      const bool weakProcessor = processorPower < CheckScreenAPI::TOTAL_PROCESSOR_REQUIRE;
      // HD needs both the texture size and the processor to reach their requirement; exactly
      // meeting it is enough.
      option().SetHDGraphicOn(!(weakTextures || weakProcessor));
    }
    if (option().HDGraphicOn()) {
      Debug::Log("ResolutionHD");
      CheckScreenAPI::Instance().ResolutionHD();
    } else {
      Debug::Log("ResolutionSD");
      CheckScreenAPI::Instance().ResolutionSD();
    }
  } catch (const std::exception& e) {
    // A standard exception ends here as a logged error, so the caller carries on without the
    // quality applied in full.
    Debug::LogError(std::string("Setting Effect Exception:") + e.what());
  }
}

}  // namespace tilefall
