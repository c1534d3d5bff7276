#include "startup_checks.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/catalogue/store_data_parser.h"
#include "core/config/packed_data_folder.h"
#include "platform/resources.h"

namespace tilefall::app {
namespace fs = std::filesystem;
namespace {

const std::string kCatalogueName = std::string(kBuiltinDataFolder) + "MusData";

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

std::optional<std::string> CheckPackedContent(const std::string& assetsDir) {
  std::error_code ec;
  if (!fs::exists(assetsDir, ec))
    return "The assets folder " + assetsDir + " does not exist: give the packed content with --assets DIR";
  if (!fs::is_directory(assetsDir, ec)) return "The assets folder " + assetsDir + " is not a folder";
  if (!platform::Resources::Exists(kCatalogueName))
    return "The assets folder " + assetsDir + " holds no packed data: " + kCatalogueName + " is missing";
  return std::nullopt;
}

std::optional<std::string> CheckDataDir(const std::string& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) return "Cannot use the data folder " + dataDir + ": " + ec.message();
  if (!fs::is_directory(dataDir, ec)) return "Cannot use the data folder " + dataDir + ": it is not a folder";
  if (::access(dataDir.c_str(), W_OK | X_OK) != 0)
    return "Cannot use the data folder " + dataDir + ": it is not writable";
  return std::nullopt;
}

std::optional<std::string> CheckDisplay(bool headless) {
  if (headless || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER")) return std::nullopt;
  return "No display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set): run with --headless to "
         "play without a window";
}

std::optional<std::string> CheckSongToPlay(const std::string& storeId) {
  const auto table = platform::Resources::LoadText(kCatalogueName);
  if (!table) return "Unknown song: " + storeId + " (the packed catalogue " + kCatalogueName + " cannot be read)";
  const auto catalogue = TryParseStoreData(*table);
  if (!catalogue.storeData) return "Unknown song: " + storeId + " (the packed catalogue is unreadable: " + catalogue.error + ")";
  for (const auto& song : catalogue.storeData->listAllSongs)
    if (song && song->storeID == storeId) return std::nullopt;
  return "Unknown song: " + storeId;
}

}  // namespace tilefall::app
