#pragma once
// Command line of the game executable.
#include <optional>
#include <string>

namespace tilefall::app {

struct AppOptions {
  std::string dataDir;     // empty: the default data directory
  std::string assetsDir;   // empty: $TILEFALL_ASSETS or ./assets
  bool headless = false;
  long frames = -1;        // stop after this many frames; -1 runs until quit
  bool autoplay = false;
  std::string screenshot;  // PNG written after the last frame
  std::string playStoreId;  // non-empty: straight into a run of this packed song
};

// Parses argv; prints usage and returns nothing on a bad command line.
std::optional<AppOptions> ParseOptions(int argc, char** argv);

}  // namespace tilefall::app
