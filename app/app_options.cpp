#include "app_options.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tilefall::app {
namespace {
void PrintUsage() {
  std::fprintf(stderr,
               "usage: tilefall [--data-dir DIR] [--assets DIR] [--headless] [--frames N] [--autoplay]\n"
               "                [--screenshot FILE] [--play STOREID]\n");
}
}  // namespace

std::optional<AppOptions> ParseOptions(int argc, char** argv) {
  AppOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tilefall: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return std::nullopt;
      options.dataDir = v;
    } else if (arg == "--assets") {
      const char* v = value("--assets");
      if (!v) return std::nullopt;
      options.assetsDir = v;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      const char* v = value("--frames");
      if (!v) return std::nullopt;
      char* end = nullptr;
      options.frames = std::strtol(v, &end, 10);
      if (!end || *end != '\0' || options.frames < 0) {
        std::fprintf(stderr, "tilefall: --frames needs a whole number of frames\n");
        return std::nullopt;
      }
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return std::nullopt;
      options.screenshot = v;
    } else if (arg == "--play") {
      const char* v = value("--play");
      if (!v) return std::nullopt;
      options.playStoreId = v;
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "tilefall: unknown option %s\n", argv[i]);
      PrintUsage();
      return std::nullopt;
    }
  }
  if (options.assetsDir.empty()) {
    const char* env = std::getenv("TILEFALL_ASSETS");
    options.assetsDir = env && *env ? env : "assets";
  }
  return options;
}

}  // namespace tilefall::app
