#pragma once
// The whole game in a real window on a private X server (Xvfb), driven the way
// a player drives it: xdotool presses the mouse at the rectangles the game's
// state file names and types keys; the test reads what follows from the state
// file, and the player's profile through `tilefall-tools decrypt`.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/program_runner.h"

namespace tilefall::testing {

// A private X server of the given screen size, stopped with the object.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height);
  bool ok() const { return server_ != nullptr; }
  const std::string& name() const { return name_; }  // ":N"

 private:
  std::unique_ptr<RunningProgram> server_;
  std::string name_;
};

// One control of the state file's "controls": its path ends with `pathSuffix`
// and, when `storeID` is given, it belongs to that song's item.
std::optional<nlohmann::json> FindControl(const nlohmann::json& state, const std::string& pathSuffix,
                                          const std::string& storeID = "");
bool HasScene(const nlohmann::json& state, const std::string& scene);
// The number in a control's text such as "+20" or "50"; -1 without one.
int NumberIn(const nlohmann::json& control);
// The profile's diamonds as the state file reports them.
int Diamonds(const nlohmann::json& state);

// The game started in a window on `display`, reporting to a state file in `dataDir`.
class WindowGame {
 public:
  WindowGame(const VirtualDisplay& display, const std::string& dataDir, std::vector<std::string> extraArgs = {});
  ~WindowGame();

  // The state file as it is now (null before it is first written).
  nlohmann::json State() const;
  // Polls the state file until `done` holds; on time-out the test fails naming
  // `what` and the last state, and null comes back.
  nlohmann::json WaitFor(const std::string& what, const std::function<bool(const nlohmann::json&)>& done,
                         std::chrono::milliseconds timeout = std::chrono::seconds(15));
  // The same without failing: null on time-out.
  nlohmann::json Poll(const std::function<bool(const nlohmann::json&)>& done, std::chrono::milliseconds timeout);
  // Does `act` (a click or a key) until `done` holds, for the input a busy game
  // drops (a press before the song has loaded, a key while a screen opens): after
  // each try it waits on the state file, past its next write. On the last try's
  // time-out the test fails naming `what` and null comes back.
  nlohmann::json ActUntil(const std::string& what, const std::function<void(const nlohmann::json&)>& act,
                          const std::function<bool(const nlohmann::json&)>& done, int tries = 4);
  // Presses and releases the left button at the middle of a control's rectangle.
  bool Click(const nlohmann::json& control);
  // Types a key by its X name ("Escape") into the window.
  bool Key(const std::string& key);
  // Waits for the control, then clicks it; false (test failed) when it never shows.
  bool ClickWhenShown(const std::string& pathSuffix, const std::string& storeID = "");
  // Quits as the window manager's close would (SIGTERM): the game saves and
  // writes the state file once more. The exit code.
  int Quit();
  const std::string& errorOutput() const { return result_.err; }

 private:
  std::string WindowId();
  bool Xdotool(const std::vector<std::string>& args);

  std::string display_, stateFile_, windowId_;
  std::unique_ptr<RunningProgram> game_;
  ProgramResult result_;
};

// Presses the run's start tile until the run has started (a press before the
// song has loaded is not taken, as on a phone); false (test failed) when it never did.
bool StartTheRun(WindowGame& game);

// The decrypted profile ("userdata") in `dataDir`, null when it does not read.
nlohmann::json DecryptedProfile(const std::string& dataDir);
// A song's best results in the profile's "listHighscore" (score, stars), or -1s.
std::pair<int, int> ProfileBest(const nlohmann::json& profile, const std::string& storeID);

// An assets folder that links every entry of ./assets except settings, whose
// deployment.json is a copy with `overrides` merged in, and except the `files`
// given by their paths inside the folder ("audio/x.mp3"), written with their
// texts. Removed by the caller.
std::string AssetsWithSettings(const nlohmann::json& overrides, const std::map<std::string, std::string>& files = {});

bool WindowToolsInstalled();

}  // namespace tilefall::testing
