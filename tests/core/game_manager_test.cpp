/*
 * Checks how the game's manager loads, merges, replaces and saves its local records, and how it
 * handles the device identifier, the return from the background and the graphics choice. Tests
 * prepare encrypted or damaged files in the data directory, run the load steps, and compare the
 * models in memory with what is on disk afterwards. A restart is played by resetting the engine's
 * world and setting the same data path again: objects go, files stay. The data path must be set
 * before the manager is used in the new world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/files/file_utilities.h"
#include "core/game_manager.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/screen.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

namespace fs = std::filesystem;
using platform::LogCapture;

class GameManagerTest : public testing::WorldTest {
 protected:
  // Asks for the instance on every call, so no reference is carried across Engine::ResetWorld.
  GameManager& manager() { return GameManager::Instance(); }
  template <typename T>
  void Store(const T& record, const char* file) {
    // ASSERT_TRUE can only be used in a function returning void, and it ends this helper, not the
    // test that called it.
    ASSERT_TRUE(FileUtilities::SerializeObjectToFile(&record, file, GameManager::ENCRYPTION_KEY()));
  }
  template <typename T>
  std::shared_ptr<T> Stored(const char* file) {
    // Reads the file afresh, past the manager's copy in memory, so a test sees what was really
    // saved.
    return FileUtilities::DeserializeObjectFromFile<T>(file, GameManager::ENCRYPTION_KEY());
  }
  // The start-up order of the data steps this manager owns.
  void LoadLocalData() {
    // The order matters: the launch counter is loaded and then saved, and the versions are loaded
    // before the configuration that is compared with them. The failure callback fails the test, so
    // a refresh has to end in success even when it keeps local data.
    manager().LoadLocalGameData();
    manager().SaveGameData();
    manager().LoadLocalGameVersions();
    manager().LoadGameConfigDataFromLocal();
    completed = 0;
    manager().RefreshGameConfigData([this] { ++completed; }, [](const std::string&) { FAIL(); });
  }
  bool HasFileStartingWith(const std::string& prefix) {
    // Files moved aside get a changing ending after ".unreadable-", so only the start of the name
    // can be compared. Subdirectories are not searched.
    for (const auto& entry : fs::directory_iterator(dataDir()))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
  }
  int completed = 0;
};

TEST_F(GameManagerTest, AFirstStartUsesTheBuiltInDataAndCountsOneLaunch) {
  LogCapture log;
  LoadLocalData();
  EXPECT_EQ(completed, 1);
  const GameVersionModel& versions = manager().VersionsData();
  EXPECT_EQ(versions.config, 461);
  EXPECT_EQ(versions.store, 415);
  EXPECT_EQ(versions.achievement, 391);
  EXPECT_EQ(versions.localization, 413);
  EXPECT_EQ(versions.configLevel, 16);
  EXPECT_EQ(manager().GameConfigs().configVersion, 461);
  // Built-in versions and configuration are used without being written out; only the game state
  // with its counter reaches the disk.
  EXPECT_FALSE(FileUtilities::IsFileExist(GameManager::GAME_CONFIG_FILE));
  EXPECT_FALSE(FileUtilities::IsFileExist(GameManager::GAME_VERSION_DATA_FILE));
  EXPECT_EQ(Stored<GameDataModel>(GameManager::GAME_STATE_DATA_FILE)->numStart, 1);
  EXPECT_TRUE(log.Contains("No local game data found, creating new one..."));
  EXPECT_TRUE(log.Contains("No changed in game config version, skipping updates..."));
  EXPECT_TRUE(manager().IsFirstTime());
}

TEST_F(GameManagerTest, LaunchesAreCountedAcrossRestarts) {
  LoadLocalData();
  // The counter can come only from the file now: the first run stored 1, and this one must make it
  // 2.
  platform::Engine::ResetWorld();
  platform::Application::SetPersistentDataPath(dataDir());
  LoadLocalData();
  EXPECT_EQ(manager().GameData().numStart, 2);
  EXPECT_EQ(Stored<GameDataModel>(GameManager::GAME_STATE_DATA_FILE)->numStart, 2);
}

TEST_F(GameManagerTest, StoredVersionsAreRaisedToThePackedOnesButHigherOnesStay) {
  GameVersionModel old;
  old.config = 400;
  old.store = 500;
  old.localization = 500;
  old.configLevel = 20;
  Store(old, GameManager::GAME_VERSION_DATA_FILE);
  manager().LoadLocalGameVersions();
  const GameVersionModel& versions = manager().VersionsData();
  // Each number ends up as the higher of stored and packed: 400 rises to 461, while 500 stays
  // above 415 and 413, and 20 stays above 16.
  EXPECT_EQ(versions.config, 461);
  EXPECT_EQ(versions.achievement, 391);
  EXPECT_EQ(versions.store, 500);
  EXPECT_EQ(versions.localization, 500);
  EXPECT_EQ(versions.configLevel, 20);
}

TEST_F(GameManagerTest, AStoredConfigurationOfAnotherVersionIsReplacedByTheDefaultsAndStored) {
  GameConfigModel stored;
  stored.configVersion = 455;
  stored.ratingCondition = 9;
  Store(stored, GameManager::GAME_CONFIG_FILE);
  LoadLocalData();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(manager().GameConfigs().configVersion, 461);
  // The stored 9 is not carried over: a version mismatch, 455 against 461, replaces the whole
  // record and not just its number.
  EXPECT_EQ(manager().GameConfigs().ratingCondition, 6);
  EXPECT_EQ(Stored<GameConfigModel>(GameManager::GAME_CONFIG_FILE)->configVersion, 461);
}

TEST_F(GameManagerTest, AConfigurationBehindTheExpectedVersionKeepsTheLocalOne) {
  GameVersionModel versions;
  versions.config = 470;
  Store(versions, GameManager::GAME_VERSION_DATA_FILE);
  GameConfigModel stored;
  stored.ratingCondition = 3;  // built-in version, tuned
  Store(stored, GameManager::GAME_CONFIG_FILE);
  LogCapture log;
  LoadLocalData();
  EXPECT_EQ(completed, 1);
  // Version 470 is expected and the local file has 461, but without a connection the file is kept.
  // The 3 proves it, as the defaults would give 6.
  EXPECT_EQ(manager().GameConfigs().ratingCondition, 3);
  EXPECT_TRUE(log.Contains("Can not connect to the Internet, using local game config"));

  // The three progress messages follow printDebug.
  log.Clear();
  platform::Engine::ResetWorld();
  platform::Application::SetPersistentDataPath(dataDir());
  // Set on the new world's manager before it loads. The files are unchanged, so the same path is
  // taken and only the message may be missing.
  manager().SetPrintDebug(false);
  LoadLocalData();
  EXPECT_FALSE(log.Contains("Can not connect to the Internet, using local game config"));
}

TEST_F(GameManagerTest, AnUnreadableFileIsMovedAsideBeforeDefaultsTakeItsPlace) {
  ASSERT_TRUE(FileUtilities::SaveFile(std::string_view("not encrypted at all"), GameManager::GAME_STATE_DATA_FILE));
  LoadLocalData();
  EXPECT_EQ(manager().GameData().numStart, 1);
  EXPECT_TRUE(HasFileStartingWith(std::string(GameManager::GAME_STATE_DATA_FILE) + ".unreadable-"));
}

// A number beyond double range is the JSON library's out_of_range error: each of
// these files is moved aside with the reason logged, and the defaults are used.
TEST_F(GameManagerTest, ANumberOutOfRangeInAStoredRecordMovesTheFileAsideInsteadOfEndingTheGame) {
  for (const char* file : {GameManager::GAME_STATE_DATA_FILE, GameManager::GAME_VERSION_DATA_FILE,
                           GameManager::GAME_CONFIG_FILE}) {
    // One text serves all three files because it holds a number for each record. A double ends
    // near 1.8e308, so 1e999 cannot be represented.
    ASSERT_TRUE(FileUtilities::SaveFileWithPassword(R"({"numStart":1e999,"config":1e999,"configVersion":-1e999})",
                                                    file, GameManager::ENCRYPTION_KEY()));
  }
  LogCapture log;
  // The load steps are called singly, without the save and the refresh, so nothing writes the
  // files again before the check that they are gone.
  manager().LoadLocalGameData();
  manager().LoadLocalGameVersions();
  manager().LoadGameConfigDataFromLocal();
  EXPECT_EQ(manager().GameData().numStart, 1);
  EXPECT_EQ(manager().GameConfigs().configVersion, GameConfigModel().configVersion);
  EXPECT_TRUE(log.ContainsSubstring("a number out of range"));
  for (const char* file : {GameManager::GAME_STATE_DATA_FILE, GameManager::GAME_VERSION_DATA_FILE,
                           GameManager::GAME_CONFIG_FILE}) {
    EXPECT_TRUE(HasFileStartingWith(std::string(file) + ".unreadable-")) << file;
    EXPECT_FALSE(fs::exists(FileUtilities::GetWritablePath(file))) << file;
  }
}

// A record file that is there but cannot be read gives the defaults for this run
// and is never written over.
TEST_F(GameManagerTest, ALaunchCounterThatCannotBeReadIsNotWrittenOver) {
  // A directory under the file's name exists but cannot be read as a file. LoadLocalData also
  // saves, and that save must leave it in place.
  fs::create_directory(FileUtilities::GetWritablePath(GameManager::GAME_STATE_DATA_FILE));
  LoadLocalData();
  EXPECT_EQ(manager().GameData().numStart, 1);
  EXPECT_TRUE(fs::is_directory(FileUtilities::GetWritablePath(GameManager::GAME_STATE_DATA_FILE)));
  EXPECT_FALSE(HasFileStartingWith(std::string(GameManager::GAME_STATE_DATA_FILE) + ".unreadable-"));
}

TEST_F(GameManagerTest, TheDeviceIdentifierIsAskedForOnceAndKeptAcrossRestarts) {
  int requests = 0;
  GameManager::GetSeams().deviceId = [&] {
    ++requests;
    return std::string();
  };
  EXPECT_EQ(manager().DeviceID(), "");
  EXPECT_EQ(manager().DeviceID(), "");
  // Two calls but one request: an empty answer is remembered as an answer and does not mean that
  // nobody has asked yet.
  EXPECT_EQ(requests, 1);

  GameManager::GetSeams().deviceId = nullptr;  // the desktop's own identifier
  platform::Engine::ResetWorld();
  platform::Application::SetPersistentDataPath(dataDir());
  const std::string first = manager().DeviceID();
  EXPECT_EQ(first.size(), 32u);
  platform::Engine::ResetWorld();
  platform::Application::SetPersistentDataPath(dataDir());
  EXPECT_EQ(manager().DeviceID(), first);
}

// A damaged identifier is not replaced without a word: it is moved aside (the old
// one may still be needed to find this player's data) and the log names both.
TEST_F(GameManagerTest, ADamagedDeviceIdentifierIsMovedAsideAndNamedBeforeANewOneIsMade) {
  const std::string path = FileUtilities::GetWritablePath(GameManager::kDeviceIdFile);
  // Three kinds of damage: too short, the right length with characters that are refused, and 5 <<
  // 20 = 5242880 characters, far too long.
  for (const std::string& damage : {std::string("short"), std::string(32, 'Z'), std::string(5 << 20, '0')}) {
    platform::Engine::ResetWorld();
    platform::Application::SetPersistentDataPath(dataDir());
    ASSERT_TRUE(FileUtilities::SaveFile(std::string_view(damage), GameManager::kDeviceIdFile));
    LogCapture log;
    const std::string id = manager().DeviceID();
    EXPECT_EQ(id.size(), 32u);
    // Compares with the first 32 characters, so simply cutting the long file down to size would
    // fail. For the short one substr gives the whole string.
    EXPECT_NE(id, damage.substr(0, 32));
    EXPECT_TRUE(log.ContainsSubstring("The device identifier " + path + " is damaged")) << damage.size();
    EXPECT_TRUE(log.ContainsSubstring("it is moved aside to " + path + ".unreadable-")) << damage.size();
    EXPECT_TRUE(log.ContainsSubstring("a new identifier is made")) << damage.size();
    EXPECT_TRUE(HasFileStartingWith(std::string(GameManager::kDeviceIdFile) + ".unreadable-"));
    // Removes the moved file, so that the next round's check cannot be met by this one.
    for (const auto& entry : fs::directory_iterator(dataDir()))
      if (entry.path().filename().string().rfind(std::string(GameManager::kDeviceIdFile) + ".unreadable-", 0) == 0)
        fs::remove(entry.path());
  }
}

TEST_F(GameManagerTest, TheReturnFromTheBackgroundRunsTheResumeHandlerAndAnUnwiredOneIsLogged) {
  // Creates the manager before the pause is signalled, since nothing else in this test has used it
  // yet.
  manager();
  StepFrames(1);
  {
    LogCapture log;
    engine().SetApplicationPaused(true);
    engine().SetApplicationPaused(false);
    EXPECT_TRUE(log.ContainsSubstring("Unwired seam GameManager::Seams::onGameResume"));
  }
  int resumes = 0;
  GameManager::GetSeams().onGameResume = [&] { ++resumes; };
  engine().SetApplicationPaused(true);
  EXPECT_EQ(resumes, 0);  // going to the background does nothing here
  engine().SetApplicationPaused(false);
  EXPECT_EQ(resumes, 1);
}

TEST_F(GameManagerTest, TheGraphicsSettingIsChosenOnceFromTheDeviceAndApplied) {
  struct Case {
    int maxTexture, cores, mhz;
    bool hd;
  };
  // The second row has the strongest processor but a small texture limit, and the third differs
  // from the first only in its cores. Either shortfall alone is enough for SD.
  for (const Case c : {Case{4096, 4, 2000, true}, Case{1024, 8, 3000, false}, Case{4096, 2, 2000, false}}) {
    platform::Engine::ResetWorld();
    platform::Application::SetPersistentDataPath(dataDir());
    // The choice leaves a mark in the preferences. Without this the first case's result would be
    // kept for the others.
    platform::PlayerPrefs::DeleteAll();
    platform::Device::SetMaxTextureSize(c.maxTexture);
    platform::Device::SetProcessorInfo(c.cores, c.mhz);
    platform::Camera::SetScreenSize(1080, 1920);
    LogCapture log;
    manager().SettingEffect();
    EXPECT_EQ(manager().option().HDGraphicOn(), c.hd) << c.maxTexture << " " << c.cores << "x" << c.mhz;
    EXPECT_TRUE(log.Contains(c.hd ? "ResolutionHD" : "ResolutionSD"));
    EXPECT_EQ(platform::PlayerPrefs::GetInt("SettingEffect", 0), 1);
    StepFrames(1);
    EXPECT_EQ(platform::Screen::requestedResolution().width, 720);
  }
  // Chosen once: a player's own choice is kept afterwards.
  manager().option().SetHDGraphicOn(true);
  // The last case chose SD, so choosing again would switch HD off. That it stays on shows that the
  // stored mark prevents a second choice.
  manager().SettingEffect();
  EXPECT_TRUE(manager().option().HDGraphicOn());
}

}  // namespace
}  // namespace tilefall
