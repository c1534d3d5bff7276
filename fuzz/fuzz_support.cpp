#include "fuzz_support.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/application.h"
#include "platform/debug.h"

namespace tilefall::fuzz {
namespace {

std::string& Dir() {
  static std::string dir;
  return dir;
}

}  // namespace

void SetUpOnce() {
  static const bool done = [] {
    Debug::SetConsoleEnabled(false);
    std::random_device random;
    // In memory where there is such a folder: some targets write a file per input.
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
    const auto dir = base / ("tilefall-fuzz-" + std::to_string(random()));
    std::filesystem::create_directories(dir);
    Dir() = dir.string();
    platform::Application::SetPersistentDataPath(Dir());
    const char* assets = std::getenv("TILEFALL_ASSETS");
    platform::Application::SetAssetsPath(assets ? assets : TILEFALL_FUZZ_ASSETS);
    // Removed at exit, also after a finding (libFuzzer exits through exit()).
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Dir(), ec);
    });
    return true;
  }();
  (void)done;
}

const std::string& DataDir() { return Dir(); }

}  // namespace tilefall::fuzz
