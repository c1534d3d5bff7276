/*
 * Checks the conditions for starting and turns a failure into one message that names the cause.
 * The checks keep no state of their own, yet they are not purely passive: missing data and output
 * folders are created on the way, and the content check reads the deployment settings. The file
 * system queries take an error code, so a failing one leads to a message rather than a file system
 * exception.
 */
#include "startup_checks.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "core/config/deployment_settings.h"
#include "platform/debug.h"
#include "platform/display_present.h"
#include "core/config/packed_data_folder.h"
#include "platform/resources.h"

namespace tilefall::app {
namespace fs = std::filesystem;
namespace {

const std::string kCatalogueName = std::string(kBuiltinDataFolder) + "MusData";

}  // namespace

// The folder argument serves only the folder tests and the messages; the tables are looked up
// through Resources, which must already be reading from that folder.
std::optional<std::string> CheckPackedContent(const std::string& assetsDir) {
  std::error_code ec;
  if (!fs::exists(assetsDir, ec))
    return "The assets folder " + assetsDir + " does not exist: give the packed content with --assets DIR";
  if (!fs::is_directory(assetsDir, ec)) return "The assets folder " + assetsDir + " is not a folder";
  // What the game cannot start without.
  const std::pair<const char*, std::string> required[] = {
      {"the song catalogue", kCatalogueName},
      {"the deployment settings", DeploymentSettings::kResourceName},
  };
  // Gathered rather than returned at the first gap, so one message names them all.
  std::vector<std::string> missing;
  for (const auto& [what, name] : required)
    if (!platform::Resources::Exists(name)) missing.push_back(std::string(what) + " (" + name + ")");
  if (missing.empty()) {
    // Without the settings' passwords every file would be written in the clear. The
    // reader's own log line is kept off the console: the one message is ours.
    platform::Debug::SetConsoleEnabled(false);
    const bool loaded = DeploymentSettings::Instance().loaded;
    platform::Debug::SetConsoleEnabled(true);
    if (!loaded)
      return std::string("The deployment settings ") + DeploymentSettings::kResourceName + " in " + assetsDir +
             " cannot be read: the game will not write its files without them";
    return std::nullopt;
  }
  std::string list = missing.front();
  // The last name is joined with "and", earlier ones with a comma: for two names i is 1, i + 1
  // equals the size, and the list reads "A and B".
  for (size_t i = 1; i < missing.size(); ++i) list += (i + 1 == missing.size() ? " and " : ", ") + missing[i];
  return "The assets folder " + assetsDir + " holds no packed data: " + list + (missing.size() > 1 ? " are" : " is") +
         " missing";
}

std::optional<std::string> CheckDataDir(const std::string& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  // The error code decides, not the return value, which is also false when the folder already
  // exists.
  if (ec) return "Cannot use the data folder " + dataDir + ": " + ec.message();
  if (!fs::is_directory(dataDir, ec)) return "Cannot use the data folder " + dataDir + ": it is not a folder";
  if (::access(dataDir.c_str(), W_OK | X_OK) != 0)
    return "Cannot use the data folder " + dataDir + ": it is not writable";
  return std::nullopt;
}

std::optional<std::string> CheckOutputFile(const std::string& what, const std::string& path) {
  std::error_code ec;
  const std::string cannot = "Cannot write " + what + " " + path + ": ";
  if (fs::is_directory(path, ec)) return cannot + "it is a folder";
  fs::path folder = fs::path(path).parent_path();
  // A bare name such as state.json has an empty parent path and lands in the current folder, so
  // that is the folder to check.
  if (folder.empty()) folder = ".";
  // A folder still to make is made now, as the state file's own write would.
  if (fs::status(folder, ec).type() == fs::file_type::not_found) {
    fs::create_directories(folder, ec);
    if (ec) return cannot + "the folder " + folder.string() + " cannot be made: " + ec.message();
  }
  if (!fs::is_directory(folder, ec)) return cannot + folder.string() + " is not a folder";
  // The file is written next to itself first and renamed into place.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return cannot + "the folder " + folder.string() + " is not writable";
  return std::nullopt;
}

std::optional<std::string> CheckDisplay(bool headless) {
  if (headless) return std::nullopt;
  const auto missing = platform::MissingDisplay();
  if (!missing) return std::nullopt;
  return *missing + ": run with --headless to play without a window";
}

}  // namespace tilefall::app
