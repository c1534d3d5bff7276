#pragma once
// Command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace tilefall::app {

struct AppOptions {
  std::string dataDir;               // empty: the default data directory
  std::string assetsDir = "assets";  // --assets, else $TILEFALL_ASSETS, else cli::DefaultAssetsDir()
  bool headless = false;
  int64_t frames = -1;  // stop after this many frames; -1 runs until quit
  bool autoplay = false;
  std::string screenshot;     // PNG written after the last frame
  bool noFocusPause = false;  // the window keeps running when it loses the focus
  std::string playStoreId;    // --play: a packed song to go straight into
  std::string stateFile;      // --state-file: where the game reports its state
  bool realtime = false;      // headless frames keep to the wall clock instead of running flat out
};

// The options, or the exit code to end with at once: 0 after --help or --version,
// 2 for a bad command line (reason and usage line on standard error).
std::variant<AppOptions, int> ParseOptions(int argc, char** argv);

}  // namespace tilefall::app
