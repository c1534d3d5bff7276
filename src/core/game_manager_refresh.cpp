// The game data manager's refreshes: the song catalogue (always the packed
// table), the localisation table and the level table (the packed copies unless
// the content versions name newer ones, which are then downloaded). Packed data
// that is missing or damaged is logged with its resource name; a table replaces
// the one in use only once it has been read in full.
#include "core/catalogue/store_data_parser.h"
#include "core/files/file_size_limits.h"
#include "core/game_manager.h"
#include "core/levels/config_user_level.h"
#include "core/unwired_seam.h"
#include "platform/csv_reader.h"
#include "platform/debug.h"
#include "platform/resources.h"

namespace tilefall {
namespace {


std::string PackedName(const char* name) { return std::string(GameManager::BUILTIN_DATA_FOLDER) + name; }

// A packed table's text under the table bound (a table over it is logged with
// the file and the bound, and `overBound` set).
std::optional<std::string> LoadPackedTable(const std::string& name, bool& overBound) {
  return platform::LoadResourceWithin(name, kTableFileBound, &overBound);
}

// A level table read in full from `text`, or nullptr (a table without rows counts
// as damaged: every level would be missing).
std::shared_ptr<ConfigUserLevel> ReadLevelTable(const std::string& text) {
  auto table = std::make_shared<ConfigUserLevel>();
  if (!table->AppendFromText(text) || table->Count() == 0) return nullptr;
  return table;
}

}  // namespace

// --- Level table ---

void GameManager::RefreshLevelConfig(const Completed& onComplete, const Failed& onError) {
  if (versionsData->configLevel == BUILTIN_LEVEL_CONFIG) {
    const std::string name = PackedName(kBuiltinLevelConfigName);
    bool overBound = false;
    if (const auto text = LoadPackedTable(name, overBound)) {
      if (auto table = ReadLevelTable(*text)) {
        configUserLevel = std::move(table);
        if (onComplete) onComplete();
        return;
      }
      Debug::LogError("Packed level table " + name + " is damaged; downloading the level table instead");
    } else {
      Debug::LogError("Packed level table " + name + (overBound ? " is too large" : " is missing") +
                      "; downloading the level table instead");
    }
  }
  const auto& download = GetSeams().downloadAsset;
  if (!download) {
    ReportUnwiredSeam("GameManager::Seams::downloadAsset");
    if (onError) onError("No downloader for the level table");
    return;
  }
  download(
      configs->ConfigUserLevel_Link, kDownloadTimeout,
      [onError](const std::string& error) {
        if (onError) onError(error);
      },
      [this, onComplete, onError, link = configs->ConfigUserLevel_Link](const std::string& body) {
        if (body.size() > kTableFileBound.bytes) {
          const std::string message =
              platform::OverBoundMessage("The level table from " + link, body.size(), kTableFileBound);
          Debug::LogError(message);
          if (onError) onError(message);
          return;
        }
        auto table = ReadLevelTable(body);
        if (!table) {
          if (onError) onError("Level data corrupted!");
          return;
        }
        configUserLevel = std::move(table);
        if (onComplete) onComplete();
      });
}

// --- Song catalogue ---

void GameManager::RefreshStoreData(const std::string& builtinStoreDataName, const Completed& onComplete,
                                   const Failed& onError) {
  if (storeData && !storeData->listAllSongs.empty()) {
    DebugLog("No changes to store data, skipping updates...");
    SaveStoreData();
    if (onComplete) onComplete();
    return;
  }
  if (!LoadBuiltinStoreData(builtinStoreDataName)) {
    if (onError) onError("Fail to load store data file");
    return;
  }
  Debug::Log("Can not connect to the Internet, using local game store data");
  if (onComplete) onComplete();
}

bool GameManager::LoadBuiltinStoreData(const std::string& builtinStoreDataName) {
  storeData = std::make_shared<StoreDataModel>();
  bool overBound = false;
  const auto text = LoadPackedTable(builtinStoreDataName, overBound);
  if (!text) {
    Debug::LogError("Packed catalogue " + builtinStoreDataName + (overBound ? " is too large" : " is missing"));
    return false;
  }
  // The parser logs why a table is rejected; a catalogue without a song is as
  // unusable as a missing one, and is never stored.
  auto parsed = ParseStoreData(*text);
  if (!parsed || parsed->listAllSongs.empty()) {
    Debug::LogError("Packed catalogue " + builtinStoreDataName + " is damaged: it gives no song");
    return false;
  }
  storeData = std::move(parsed);
  return true;
}

// --- Localisation table ---

bool GameManager::IsLocalizationTable(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return false;
  bool header = false;
  bool keyedRow = false;
  CSVReader::LoadFromString(text, [&](int32_t index, const std::vector<std::string>& line) {
    if (index == 0) {
      header = line.size() >= 2 && !line[1].empty();
    } else if (!line.empty() && !line[0].empty()) {
      keyedRow = true;
    }
  });
  return header && keyedRow;
}

std::optional<std::string> GameManager::LoadLocalizationResource() {
  const std::string name = PackedName(kBuiltinLocalizationName);
  bool overBound = false;
  auto text = LoadPackedTable(name, overBound);
  if (!text) {
    Debug::LogError("Packed localisation table " + name + (overBound ? " is too large" : " is missing"));
    return std::nullopt;
  }
  if (!IsLocalizationTable(*text)) {
    Debug::LogError("Packed localisation table " + name + " is damaged: no header of languages and keyed rows");
    return std::nullopt;
  }
  return text;
}

bool GameManager::LoadBuiltinLocalization(const BytesReceived& onComplete) {
  auto bytes = LoadLocalizationResource();
  if (!bytes) return false;
  if (onComplete) onComplete(*bytes);
  return true;
}

void GameManager::RefreshLocalizationData(const BytesReceived& onComplete, const Failed& onError,
                                          const Completed& packedInUse) {
  // The packed table: kept when it is already in use, else read and handed over.
  auto usePacked = [this, onComplete, packedInUse] {
    if (!packedInUse) return LoadBuiltinLocalization(onComplete);
    packedInUse();
    return true;
  };
  if (versionsData->localization == BUILTIN_LOCALIZATION && usePacked()) return;

  const auto& download = GetSeams().downloadAndCacheAsset;
  // What is left when the download brings nothing usable: the packed copy, else the error.
  auto fallBack = [usePacked, onError](const std::string& error) {
    if (usePacked()) {
      Debug::Log("Failed to download game localization data from the Internet, using local one");
    } else if (onError) {
      onError(error);
    }
  };
  if (!download) {
    ReportUnwiredSeam("GameManager::Seams::downloadAndCacheAsset");
    fallBack("Error trying to download game localization data: no downloader");
    return;
  }
  download(
      configs->localizationURL, versionsData->localization, kDownloadTimeout,
      [fallBack](const std::string& error) { fallBack("Error trying to download game localization data: " + error); },
      [onComplete, fallBack, url = configs->localizationURL](const std::string& body) {
        if (body.size() > kTableFileBound.bytes) {
          Debug::LogError(
              platform::OverBoundMessage("The localisation table from " + url, body.size(), kTableFileBound));
          fallBack("Error trying to download game localization data");
          return;
        }
        if (body.empty() || !IsLocalizationTable(body)) {
          if (!body.empty()) Debug::LogError("The downloaded localisation table is damaged: it is not used");
          fallBack("Error trying to download game localization data");
          return;
        }
        if (onComplete) onComplete(body);
      });
}

}  // namespace tilefall
