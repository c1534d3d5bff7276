// Every stored record follows one rule: a file that does not read whole (a member
// of the wrong type, no JSON, a NUL byte, over the record bound) is moved aside
// and named in the log before anything is written in its place, so what it held
// stays for support and is never replaced silently.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/asset_downloader.h"
#include "core/config/deployment_settings.h"
#include "core/files/file_size_limits.h"
#include "core/files/file_utilities.h"
#include "core/game_manager.h"
#include "platform/debug.h"
#include "platform/web/web_request.h"
#include "support/local_http_server.h"
#include "support/step_until.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

namespace fs = std::filesystem;
using platform::LogCapture;

struct RecordKind {
  const char* name;
  const char* file;         // in the data directory
  const char* what;         // how the log names it
  const char* wrongType;    // the record's text with one member of the wrong type
  bool assetDatabase;       // encrypted with the asset database's password, not the data password
};

struct Damage {
  const char* name;
  // The bytes stored for a record kind; `encrypted` when they go through the record's password.
  std::function<std::string(const RecordKind&)> text;
  bool encrypted;
  const char* why;  // in the log line
};

const RecordKind kRecords[] = {
    {"game_data", GameManager::GAME_STATE_DATA_FILE, "The game data", R"({"numStart":"abc"})", false},
    {"versions", GameManager::GAME_VERSION_DATA_FILE, "The content versions", R"({"config":"abc","store":9})", false},
    {"configuration", GameManager::GAME_CONFIG_FILE, "The game configuration", R"({"configVersion":"abc"})", false},
    {"asset_database", AssetDownloader::DB_FILE, "The asset database",
     R"({"assets":{"http://h/a":{"url":"http://h/a","localPath":"/x","version":"abc","dateCreated":""}}})", true},
};

const Damage kDamages[] = {
    {"wrong_type", [](const RecordKind& r) { return std::string(r.wrongType); }, true,
     "it has members of the wrong type"},
    {"cut", [](const RecordKind&) { return std::string(R"({"numStart":)"); }, true,
     "it is not a JSON object of the record"},
    {"nul_byte", [](const RecordKind&) { return std::string("{}\0garbage", 10); }, true,
     "it is not a JSON object of the record"},
    {"over_bound", [](const RecordKind&) { return std::string(kRecordFileBound.bytes + 1, ' '); }, false,
     "it is over the 4 MiB bound for record files"},
};

class DamagedRecordTest : public testing::WorldTest,
                          public ::testing::WithParamInterface<std::tuple<RecordKind, Damage>> {
 protected:
  static std::string Password(const RecordKind& record) {
    return record.assetDatabase ? DeploymentSettings::Instance().assetDatabasePassword
                                : std::string(GameManager::ENCRYPTION_KEY());
  }
  // Reads the record as its owner does at start, then writes it as its owner does.
  void LoadAndSave(const RecordKind& record) {
    if (record.assetDatabase) {
      AssetDownloader::db();
      server.Serve("/new", "new body");
      bool ended = false;
      AssetDownloader::Instance().DownloadAndCacheAsset(
          server.Url("/new"), 1, nullptr, [&](const std::string&) { ended = true; },
          [&](const platform::WebRequest&) { ended = true; });
      ASSERT_TRUE(testing::StepUntil([&] { return ended; }, 0.05));
      return;
    }
    GameManager& manager = GameManager::Instance();
    manager.LoadLocalGameData();
    manager.LoadLocalGameVersions();
    manager.LoadGameConfigDataFromLocal();
    manager.SaveGameData();
    manager.SaveGameVersionsData();
    manager.SaveGameConfigData();
  }
  std::vector<fs::path> Aside(const RecordKind& record) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dataDir()))
      if (entry.path().filename().string().rfind(std::string(record.file) + ".unreadable-", 0) == 0)
        found.push_back(entry.path());
    return found;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  testing::LocalHttpServer server;
};

TEST_P(DamagedRecordTest, IsMovedAsideAndNamedBeforeItsReplacementIsWritten) {
  const auto& [record, damage] = GetParam();
  const std::string path = FileUtilities::GetWritablePath(record.file);
  const std::string text = damage.text(record);
  if (damage.encrypted) {
    ASSERT_TRUE(FileUtilities::SaveFileWithPassword(text, record.file, Password(record)));
  } else {
    ASSERT_TRUE(FileUtilities::SaveFile(std::string_view(text), record.file));
  }
  const std::string stored = Read(path);

  LogCapture log;
  LoadAndSave(record);

  const auto aside = Aside(record);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Read(aside[0]), stored);  // kept as it was
  EXPECT_TRUE(log.ContainsSubstring(std::string(record.what) + " " + path + " does not read whole (" + damage.why +
                                    "); it is moved aside to " + aside[0].string()));
  // Its replacement is a record of the defaults that reads whole.
  ReadStatus status = ReadStatus::Missing;
  FileUtilities::LoadFileWithPassword(record.file, Password(record), false, &status);
  EXPECT_EQ(status, ReadStatus::Read);
}

INSTANTIATE_TEST_SUITE_P(RecordsTimesDamage, DamagedRecordTest,
                         ::testing::Combine(::testing::ValuesIn(kRecords), ::testing::ValuesIn(kDamages)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The asset database forgets no download silently: the log says the files it
// listed are fetched again, and the next download of one replaces its old copy.
TEST_F(DamagedRecordTest, ADamagedAssetDatabaseSaysItsDownloadsAreFetchedAgain) {
  ASSERT_TRUE(FileUtilities::SaveFileWithPassword(kRecords[3].wrongType, AssetDownloader::DB_FILE,
                                                  Password(kRecords[3])));
  LogCapture log;
  EXPECT_TRUE(AssetDownloader::db().assets.empty());
  EXPECT_TRUE(log.ContainsSubstring("the files it listed are downloaded again when next needed"));
}

}  // namespace
}  // namespace tilefall
