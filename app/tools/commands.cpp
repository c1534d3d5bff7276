/*
 * Holds the list of subcommands and the helpers they share. Static ToolCommandRegistration objects
 * fill the list before main runs; main then takes a sorted copy through Commands() and lets each
 * entry declare its options. The helpers for reading input and claiming a folder hand a reason
 * back to the caller, which passes it to Fail for the error line and exit status.
 */
#include "tools/commands.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "cli/assets_location.h"
#include "cli/command_line.h"
#include "core/files/data_folder_lock.h"
#include "core/files/private_files.h"
#include "platform/resources.h"

namespace tilefall::tools {
namespace {
// A static inside the function is built on first use. Registrations run during static
// initialisation, whose order between source files is not fixed, so a plain global might not exist
// yet when the first one arrives.
std::vector<ToolCommand>& Registry() {
  static std::vector<ToolCommand> commands;
  return commands;
}
}  // namespace

ToolCommandRegistration::ToolCommandRegistration(ToolCommand command) { Registry().push_back(command); }

std::vector<ToolCommand> Commands() {
  // Sorting a copy by name makes the order independent of the order in which the registrations
  // ran.
  std::vector<ToolCommand> commands = Registry();
  std::sort(commands.begin(), commands.end(),
            [](const ToolCommand& a, const ToolCommand& b) { return std::strcmp(a.name, b.name) < 0; });
  return commands;
}

int Fail(std::string_view command, std::string_view message) {
  return cli::ReportFailure("tilefall-tools " + std::string(command), message);
}

std::optional<std::string> ReadInputFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  return platform::ReadWholeFile(path);
}

std::optional<std::string> ReadInputFile(const std::string& path, const platform::FileSizeBound& bound,
                                         std::string& error) {
  std::error_code ec;
  platform::BoundedRead read;
  if (std::filesystem::is_regular_file(path, ec)) read = platform::ReadFileWithin(path, bound);
  if (read.status == platform::BoundedReadStatus::Read) return std::move(read.bytes);
  // Only an oversized file brings its own message; the other outcomes share the general one. On
  // success `error` is left untouched.
  error = read.status == platform::BoundedReadStatus::TooLarge ? read.error : "cannot read " + path;
  return std::nullopt;
}

void PrintJson(const nlohmann::ordered_json& result, int indent) {
  // The endl flushes, which matters to `serve`: it prints its address and then blocks while
  // listening, so a reader on a pipe would otherwise wait for the line.
  std::cout << result.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
}

std::optional<std::string> ClaimDataFolder(const std::string& dataDir, DataFolderLock& lock) {
  // Comes before the folder is created, so that the folder and the lock file are covered too.
  KeepNewFilesPrivate();
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  // The error code of the creation is not consulted; what counts is whether a folder is there
  // afterwards, whether new or old.
  if (!std::filesystem::is_directory(dataDir, ec)) return "cannot use the data directory " + dataDir;
  std::string error;
  switch (lock.Lock(dataDir, error)) {
    case DataFolderLock::Result::Locked: return std::nullopt;
    case DataFolderLock::Result::Held: return DataFolderLock::HeldMessage(dataDir);
    case DataFolderLock::Result::Failed: break;
  }
  return "cannot use the data directory " + dataDir + ": " + error;
}

CLI::Option* AddAssetsOption(CLI::App& command, std::string& assetsDir) {
  // Set before parsing, so this value stays when neither the option nor the environment variable
  // supplies one.
  assetsDir = cli::DefaultAssetsDir();
  return command.add_option("--assets", assetsDir,
                            "Folder of the packed content (default: $TILEFALL_ASSETS, else ../share/tilefall next "
                            "to the executable, else the build's own assets, else ./assets)")
      ->type_name("DIR")
      ->envname("TILEFALL_ASSETS")
      ->check(cli::NonEmpty());
}

}  // namespace tilefall::tools
