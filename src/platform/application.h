#pragma once
// The application's settings and lifecycle: where packed assets are read from,
// the writable data directory, the target frame rate, quitting.
#include <string>

namespace tilefall::platform {

class Application {
 public:
  // Folder of the packed, read-only content (assets/).
  static const std::string& assetsPath();
  static void SetAssetsPath(std::string path);

  // The writable per-application data directory. Set from --data-dir; by default
  // $XDG_DATA_HOME/tilefall (or ~/.local/share/tilefall). Created when first asked for.
  static const std::string& persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static std::string DefaultDataPath();

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // When set, losing window focus does not pause the application (window tests
  // whose pointer moves between windows).
  static bool noFocusPause();
  static void SetNoFocusPause(bool noFocusPause);

  static void Quit();
  static bool isHeadless();
  static void SetHeadless(bool headless);
};

}  // namespace tilefall::platform
