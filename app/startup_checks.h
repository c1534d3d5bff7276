#pragma once
// What the game needs before it starts: its packed content, a usable data folder,
// places for the files the command line asks for and, unless it runs headless, a
// display. Each check gives nothing when all is
// well, else the one message the game ends with (exit 1).
#include <optional>
#include <string>

namespace tilefall::app {

// The assets folder exists and holds the packed data tables.
std::optional<std::string> CheckPackedContent(const std::string& assetsDir);
// The data folder exists or can be made, and the game can write in it.
std::optional<std::string> CheckDataDir(const std::string& dataDir);
// The game can make `path`, a file it writes (`what`, such as "the state file"):
// its folder exists (made when missing) and is writable, and the path is not
// itself a folder.
std::optional<std::string> CheckOutputFile(const std::string& what, const std::string& path);
// A window needs a display (platform::MissingDisplay tells why there is none).
std::optional<std::string> CheckDisplay(bool headless);

}  // namespace tilefall::app
