// The game data manager's refreshes with the real downloader against a local
// HTTP server: the packed tables when the content versions are the packed ones,
// downloads when they name newer ones, and the packed copy or an error when a
// download brings nothing usable.
#include <gtest/gtest.h>


#include "game_manager_downloads.h"
#include "core/files/file_utilities.h"
#include "core/game_manager.h"
#include "core/levels/config_user_level.h"
#include "platform/debug.h"
#include "support/local_http_server.h"
#include "support/packed_assets_overlay.h"
#include "support/step_until.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::LogCapture;

// The header starts with KEY,English,French while IsPackedTable looks for KEY,English,Indonesian,
// so a test can tell from the bytes alone which table it was given.
constexpr const char* kNewerTable = "KEY,English,French\nhello,Hello there,Bonjour\n";
// Two levels whose numbers agree: level 1 starts at 0 and needs 50, so level 2 starts at 50, and
// its 0 marks the end. AnotherLevelTableVersionIsDownloaded counts these 2 rows.
constexpr const char* kLevelTable = "level\tEXPInTotal\tExpNeedtoNextLevel\tRewardRuby\tMultiExp\n1\t0\t50\t2\t1.0\n2\t50\t0\t3\t1.0\n";

// Collects what a refresh reports through its callbacks. completed is a counter and not a flag, so
// a success callback that runs twice shows as 2. ended() recognises a failure by its text, so an
// error reported with an empty string would not count as an end.
struct Outcome {
  int completed = 0;
  std::string bytes;
  std::string error;
  bool ended() const { return completed > 0 || !error.empty(); }
};

class GameManagerRefreshTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Installed after the base SetUp. The tests that call ResetWorld and then download must
    // install it again, as they do right after the reset.
    InstallAssetDownloaderInGameManager();
  }
  GameManager& manager() { return GameManager::Instance(); }

  // The start-up steps before the refreshes, with a versions file when one is given.
  void LoadLocalData(std::optional<GameVersionModel> versions = std::nullopt) {
    // The versions file has to be on disk, written with the manager's key, before
    // LoadLocalGameVersions runs, or the load would not see it.
    if (versions) {
      ASSERT_TRUE(FileUtilities::SerializeObjectToFile(&*versions, GameManager::GAME_VERSION_DATA_FILE,
                                                       GameManager::ENCRYPTION_KEY()));
    }
    manager().LoadLocalGameVersions();
    manager().LoadGameConfigDataFromLocal();
    manager().RefreshGameConfigData(nullptr, nullptr);
    // Assigned last, so that whatever the config load and the config refresh put there gives way
    // to the addresses of the test server. A test that wants another address must set it after
    // LoadLocalData, not before.
    manager().GameConfigs().localizationURL = server.Url("/loc.csv");
    manager().GameConfigs().ConfigUserLevel_Link = server.Url("/level.txt");
  }
  // Config, store and achievement stay at the packed versions, so a test varies the localisation
  // and the level table alone.
  static GameVersionModel Versions(int32_t localization, int32_t configLevel) {
    GameVersionModel v;
    v.config = GameManager::BUILTIN_CONFIG;
    v.store = GameManager::BUILTIN_STORE;
    v.achievement = GameManager::BUILTIN_ACHIEVEMENT;
    v.localization = localization;
    v.configLevel = configLevel;
    return v;
  }
  // The callbacks hold a reference to the outcome, so it must outlive the refresh. The tests see
  // to that by stepping until it has ended, or by expecting the end before the call returns.
  void RefreshLocalization(Outcome& o) {
    manager().RefreshLocalizationData(
        [&o](const std::string& bytes) {
          ++o.completed;
          o.bytes = bytes;
        },
        [&o](const std::string& error) { o.error = error; });
  }
  void RefreshLevels(Outcome& o) {
    manager().RefreshLevelConfig([&o] { ++o.completed; }, [&o](const std::string& error) { o.error = error; });
  }
  // Frames of 0.05 s of game time until the refresh has ended.
  void StepUntil(const Outcome& o) {
    // The result is dropped on purpose of the callers' checks: a refresh that has not ended leaves
    // completed at 0 and error empty, and the expectations after it fail. The qualified name is
    // needed because this member hides the function of the same name.
    testing::StepUntil([&o] { return o.ended(); }, 0.05);
  }
  // rfind with position 0 can match at the very start and nowhere else, which makes it a prefix
  // test.
  static bool IsPackedTable(const std::string& bytes) { return bytes.rfind("KEY,English,Indonesian", 0) == 0; }

  testing::LocalHttpServer server;
};

// --- Localisation ---

TEST_F(GameManagerRefreshTest, ThePackedVersionGivesThePackedTableAtOnceWithoutARequest) {
  LoadLocalData();
  Outcome o;
  RefreshLocalization(o);
  // No StepUntil comes before this line, so a callback that waited for a later frame would fail
  // here.
  EXPECT_EQ(o.completed, 1);  // before returning
  EXPECT_TRUE(IsPackedTable(o.bytes));
  EXPECT_EQ(server.RequestCount("/loc.csv"), 0);
}

TEST_F(GameManagerRefreshTest, ANewerLocalisationVersionIsDownloadedOnceAndThenServedFromTheCache) {
  server.Serve("/loc.csv", kNewerTable);
  // 500 stands for a version other than the packed one, while the level table keeps its packed
  // version and plays no part.
  LoadLocalData(Versions(500, GameManager::BUILTIN_LEVEL_CONFIG));
  Outcome first;
  RefreshLocalization(first);
  StepUntil(first);
  EXPECT_EQ(first.completed, 1) << first.error;
  EXPECT_EQ(first.bytes, kNewerTable);

  // The same version and address a second time, with the server still ready to answer. A request
  // count that stays at 1 shows that the bytes came from the cache.
  Outcome second;
  RefreshLocalization(second);
  StepUntil(second);
  EXPECT_EQ(second.bytes, kNewerTable);
  EXPECT_EQ(server.RequestCount("/loc.csv"), 1);
}

TEST_F(GameManagerRefreshTest, ALocalisationDownloadThatBringsNothingUsableFallsBackToThePackedCopy) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // Gives /loc-0.csv, /loc-1.csv and /loc-2.csv.
  int index = 0;
  for (const Case& c : {Case{"server error", 500, "oops"}, Case{"empty body", 200, ""},
                        Case{"not a table", 200, "<html>maintenance</html>"}}) {
    SCOPED_TRACE(c.name);
    // Starts each case from a fresh manager and downloader, so a table taken in an earlier case
    // cannot pass for the fallback of this one.
    platform::Engine::ResetWorld();
    InstallAssetDownloaderInGameManager();
    // One address per case: a cached answer of an earlier case is not served again.
    const std::string path = "/loc-" + std::to_string(index++) + ".csv";
    server.Serve(path, c.body, c.status);
    LoadLocalData(Versions(500, GameManager::BUILTIN_LEVEL_CONFIG));
    // Must follow LoadLocalData, which sets the address to /loc.csv.
    manager().GameConfigs().localizationURL = server.Url(path);
    LogCapture log;
    Outcome o;
    RefreshLocalization(o);
    StepUntil(o);
    // The fallback is a success to the caller: it completes once with the packed bytes, and the
    // failed download shows in the log alone.
    EXPECT_EQ(o.completed, 1) << o.error;
    EXPECT_TRUE(IsPackedTable(o.bytes));
    EXPECT_TRUE(log.Contains("Failed to download game localization data from the Internet, using local one"));
  }
}

// The packed table already read and in use (start-up reads it before its steps)
// is kept where it would be the outcome: the file is not read again.
TEST_F(GameManagerRefreshTest, APackedTableAlreadyInUseIsKeptNotReadAgain) {
  testing::PackedAssetsOverlay assets;
  // With the file gone, an attempt to read it would log that MultiLangu is missing. The absence of
  // that line below is the proof that the table was not read again.
  assets.Remove("MultiLangu.csv");
  assets.Use();
  server.Serve("/loc.csv", "gone", 404);
  // The packed version reaches the kept table without a download, while 500 reaches it after the
  // 404.
  for (const int32_t version : {GameManager::BUILTIN_LOCALIZATION, 500}) {
    SCOPED_TRACE(version);
    LoadLocalData(Versions(version, GameManager::BUILTIN_LEVEL_CONFIG));
    LogCapture log;
    Outcome o;
    int kept = 0;
    // The third callback reports that the table in use stays. It raises both counters, so kept and
    // completed both at 1 mean that the first callback did not run; had it run too, completed
    // would be 2.
    manager().RefreshLocalizationData([&o](const std::string&) { ++o.completed; },
                                      [&o](const std::string& error) { o.error = error; },
                                      [&o, &kept] {
                                        ++kept;
                                        ++o.completed;
                                      });
    StepUntil(o);
    EXPECT_EQ(kept, 1) << o.error;
    EXPECT_EQ(o.completed, 1);
    EXPECT_FALSE(log.ContainsSubstring("MultiLangu is missing"));
  }
  EXPECT_EQ(server.RequestCount("/loc.csv"), 1);  // the newer version only
}

TEST_F(GameManagerRefreshTest, WithoutDownloadAndPackedCopyTheLocalisationStepFails) {
  testing::PackedAssetsOverlay assets;
  assets.Remove("MultiLangu.csv");
  assets.Use();
  server.Serve("/loc.csv", "gone", 404);
  // Version 500 asks for a download, the server answers 404 and the overlay has no packed file, so
  // no source is left.
  LoadLocalData(Versions(500, GameManager::BUILTIN_LEVEL_CONFIG));
  LogCapture log;
  Outcome o;
  RefreshLocalization(o);
  StepUntil(o);
  EXPECT_EQ(o.completed, 0);
  // Compares the fixed start of the message and leaves open the reason that follows it.
  EXPECT_EQ(o.error.rfind("Error trying to download game localization data: ", 0), 0u) << o.error;
  EXPECT_TRUE(log.ContainsSubstring("MultiLangu is missing"));
}

// --- Level table ---

TEST_F(GameManagerRefreshTest, ThePackedLevelTableIsUsedWithoutARequest) {
  LoadLocalData();
  Outcome o;
  RefreshLevels(o);
  EXPECT_EQ(o.completed, 1);
  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_NE(manager().LevelTable(), nullptr);
  EXPECT_GT(manager().LevelTable()->Count(), 0u);
  EXPECT_EQ(server.RequestCount("/level.txt"), 0);
}

TEST_F(GameManagerRefreshTest, AnotherLevelTableVersionIsDownloaded) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string error;  // empty: the table is taken
  };
  // The oversized body is one byte past the bound: 8 << 20 is 8388608, plus 1 gives the 8388609 of
  // the expected message.
  for (const Case& c : {Case{"table", 200, kLevelTable, ""}, Case{"server-error", 404, "", "HTTP/1.1 404 Not Found"},
                        Case{"corrupt", 200, "level\n1\tnot a number\n", "Level data corrupted!"},
                        Case{"oversized", 200, std::string((8 << 20) + 1, '1'),
                             " is 8388609 bytes, over the 8 MiB bound for tables; it is not read"}}) {
    SCOPED_TRACE(c.name);
    // The first case leaves a table in the manager. Without the reset the later cases could not
    // expect a null table.
    platform::Engine::ResetWorld();
    InstallAssetDownloaderInGameManager();
    const std::string path = std::string("/level-") + c.name + ".txt";
    server.Serve(path, c.body, c.status);
    LoadLocalData(Versions(GameManager::BUILTIN_LOCALIZATION, 20));
    manager().GameConfigs().ConfigUserLevel_Link = server.Url(path);
    Outcome o;
    RefreshLevels(o);
    StepUntil(o);
    // A table over the bound is refused before it is parsed, named by its address.
    const std::string named = c.error.rfind(" is ", 0) == 0 ? "The level table from " + server.Url(path) : "";
    // The success case goes through here as well: both parts are empty, so it demands that no
    // error was reported.
    EXPECT_EQ(o.error, named + c.error);
    if (c.error.empty()) {
      ASSERT_NE(manager().LevelTable(), nullptr);
      EXPECT_EQ(manager().LevelTable()->Count(), 2u);
    } else {
      EXPECT_EQ(manager().LevelTable(), nullptr);  // nothing half-read replaces the table
    }
  }
}

TEST_F(GameManagerRefreshTest, ADamagedPackedLevelTableIsNamedAndTheTableDownloaded) {
  testing::PackedAssetsOverlay assets;
  assets.Replace("boot.txt", "level\n1\tbroken\n");
  assets.Use();
  server.Serve("/level.txt", kLevelTable);
  // The versions are the packed ones, which normally means no request. Here the damaged boot.txt
  // is what sends the refresh to the server.
  LoadLocalData();
  LogCapture log;
  Outcome o;
  RefreshLevels(o);
  StepUntil(o);
  EXPECT_EQ(o.completed, 1) << o.error;
  EXPECT_TRUE(log.ContainsSubstring("boot is damaged"));
  EXPECT_EQ(server.RequestCount("/level.txt"), 1);
}

// --- Catalogue ---

TEST_F(GameManagerRefreshTest, TheCatalogueComesFromThePackedTableAndIsStored) {
  LoadLocalData();
  Outcome o;
  // The name carries the folder but no .csv extension.
  const std::string name = std::string(GameManager::BUILTIN_DATA_FOLDER) + GameManager::kBuiltinStoreDataName;
  manager().RefreshStoreData(name, [&o] { ++o.completed; }, [&o](const std::string& e) { o.error = e; });
  EXPECT_EQ(o.completed, 1) << o.error;
  ASSERT_NE(manager().StoreData(), nullptr);
  EXPECT_FALSE(manager().StoreData()->listAllSongs.empty());
  // A second refresh keeps the catalogue in use and stores it.
  manager().RefreshStoreData(name, [&o] { ++o.completed; }, nullptr);
  // The count runs on from the first refresh, so 2 means one completion for each of the two calls.
  EXPECT_EQ(o.completed, 2);
  EXPECT_TRUE(FileUtilities::IsFileExist(GameManager::STORE_DATA_FILE));
}

TEST_F(GameManagerRefreshTest, AMissingOrSonglessPackedCatalogueFailsAndStoresNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> table;  // nullopt: the file is gone
    const char* logged;
  };
  // The column line alone: a table that can be read but holds no song, which must be refused like
  // a damaged one.
  const std::string header =
      "ID,name,author,songURL,fileVersion,storeID,price,starsToUnlock,LvToUnlock,maxBPM,tickPerTile,speedModifier,"
      "speedPerStar,type,isZuzevUveza,BattleSpeedChange\n";
  for (const Case& c : {Case{"missing", std::nullopt, "MusData is missing"},
                        Case{"header only", header, "MusData is damaged: it gives no song"},
                        Case{"garbage", std::string("\x01\x02\xff garbage"), "MusData is damaged: it gives no song"}}) {
    SCOPED_TRACE(c.name);
    // Clears the catalogue and the stored files of the case before, so the check that nothing was
    // stored speaks for this case.
    platform::Engine::ResetWorld();
    testing::PackedAssetsOverlay assets;
    if (c.table) {
      assets.Replace("MusData.csv", *c.table);
    } else {
      assets.Remove("MusData.csv");
    }
    assets.Use();
    LoadLocalData();
    LogCapture log;
    Outcome o;
    manager().RefreshStoreData(std::string(GameManager::BUILTIN_DATA_FOLDER) + "MusData", [&o] { ++o.completed; },
                               [&o](const std::string& e) { o.error = e; });
    EXPECT_EQ(o.completed, 0);
    // The caller gets the same text in all three cases; the log line is what tells a missing file
    // from a damaged one.
    EXPECT_EQ(o.error, "Fail to load store data file");
    EXPECT_TRUE(log.ContainsSubstring(c.logged));
    EXPECT_FALSE(FileUtilities::IsFileExist(GameManager::STORE_DATA_FILE));
  }
}

}  // namespace
}  // namespace tilefall
