#pragma once
// The subcommands of tilefall-tools and what they share. Each subcommand lives in
// its own file and registers itself with a static ToolCommandRegistration: its
// name, a one-line summary, and a function that declares its options on its CLI11
// subcommand and returns what runs it once the command line is parsed.
//
// A subcommand prints its result (JSON, or the bytes it makes) on standard output
// and returns 0; when its work fails it returns Fail(...): one line on standard
// error, exit status 1. Command-line mistakes never reach it: the parser reports
// them with the usage line and exit status 2.
#include <CLI/CLI.hpp>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bounded_file_read.h"
namespace tilefall {
class DataFolderLock;
}

namespace tilefall::tools {

using CommandRun = std::function<int()>;  // returns the exit code

struct ToolCommand {
  const char* name;
  const char* summary;
  CommandRun (*define)(CLI::App& command);
};

// Every registered subcommand, by name.
std::vector<ToolCommand> Commands();

struct ToolCommandRegistration {
  explicit ToolCommandRegistration(ToolCommand command);
};

// "tilefall-tools COMMAND: message" on standard error; returns 1.
int Fail(std::string_view command, std::string_view message);

// The whole content of a regular file; nothing when it is missing, a folder or unreadable.
std::optional<std::string> ReadInputFile(const std::string& path);
// The same for a file of a kind with a size bound, checked before reading; when
// there is nothing, `error` says why ("cannot read <path>", or the file and the
// bound it is over).
std::optional<std::string> ReadInputFile(const std::string& path, const platform::FileSizeBound& bound,
                                         std::string& error);

// One result on standard output. Cells are raw bytes: what is not UTF-8 is replaced
// rather than failing to print.
void PrintJson(const nlohmann::ordered_json& result, int indent = -1);

// What a command that writes a data folder does first: the files it makes are the
// owner's only, the folder exists, and this process holds its lock (kept in `lock`
// while the command runs), so it never writes under a running game. The reason it
// cannot, if any.
std::optional<std::string> ClaimDataFolder(const std::string& dataDir, DataFolderLock& lock);

// --assets DIR on a subcommand that reads packed content (deployment settings,
// packed charts): $TILEFALL_ASSETS, else cli::DefaultAssetsDir() (the installed
// content next to the executable, the build's own, or ./assets).
CLI::Option* AddAssetsOption(CLI::App& command, std::string& assetsDir);

}  // namespace tilefall::tools
