/*
 * Keeps the process-wide settings in one static record reached through State(). The data directory
 * is settled lazily: setting a path only stores it and clears the ready flag, and the next read
 * creates the directory.
 */
#include "platform/application.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/debug.h"
#include "platform/engine.h"

namespace tilefall::platform {
namespace {
struct AppState {
  std::string assets = "assets";
  std::string dataPath;
  bool dataPathReady = false;
  int targetFrameRate = 60;
  bool headless = false;
  bool noFocusPause = false;
};
AppState& State() {
  static AppState state;
  return state;
}
}  // namespace

const std::string& Application::assetsPath() { return State().assets; }
void Application::SetAssetsPath(std::string path) { State().assets = std::move(path); }

std::string Application::DefaultDataPath() {
  // A variable that is set but empty counts as unset. With neither one usable, the result is
  // relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/tilefall";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/tilefall";
  return "tilefall-data";
}

const std::string& Application::persistentDataPath() {
  auto& state = State();
  // An empty path, even one set explicitly, is replaced by the default here.
  if (state.dataPath.empty()) state.dataPath = DefaultDataPath();
  if (!state.dataPathReady) {
    std::error_code ec;
    std::filesystem::create_directories(state.dataPath, ec);
    if (ec) Debug::LogError("Cannot create the data directory " + state.dataPath + ": " + ec.message());
    // Set even after a failure, so the error is logged once for each path set and the caller still
    // gets the path.
    state.dataPathReady = true;
  }
  return state.dataPath;
}

// References returned earlier by persistentDataPath() refer to this same string and see the new
// value.
void Application::SetPersistentDataPath(std::string path) {
  State().dataPath = std::move(path);
  State().dataPathReady = false;
}

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

bool Application::noFocusPause() { return State().noFocusPause; }
void Application::SetNoFocusPause(bool noFocusPause) { State().noFocusPause = noFocusPause; }

void Application::Quit() { Engine::Instance().Quit(); }
bool Application::isHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }

}  // namespace tilefall::platform
