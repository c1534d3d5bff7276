/*
 * Runs the game as a separate process on an Xvfb display and lets a test play it from outside.
 * What the game shows comes back through a JSON state file that is polled; what the player does
 * goes in through xdotool as pointer and key events. WaitFor and ActUntil return the very state
 * that met their condition, or null after recording a test failure, so callers check is_object()
 * first. The remaining helpers prepare an asset folder before a game starts and decrypt the
 * profile it leaves behind.
 */
#include "e2e/window/window_game.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/world_fixture.h"

namespace tilefall::testing {
namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {
constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";
// How long a press is held: the game reads input once per frame, so the press
// and the release land in different frames as a finger's would.
constexpr auto kPressHold = 80ms;

// The lock file names the process that holds the display. Comparing it with `pid` tells our server
// from one of a parallel test that took the same number first; a missing or still empty lock
// counts as not served.
bool DisplayIsServedBy(int number, pid_t pid) {
  std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
  pid_t owner = 0;
  return lock >> owner && owner == pid && fs::exists("/tmp/.X11-unix/X" + std::to_string(number));
}
}  // namespace

bool WindowToolsInstalled() { return fs::exists(kXvfb) && fs::exists(kXdotool); }

VirtualDisplay::VirtualDisplay(int width, int height) {
  // Parallel tests each take a display of their own: start from one spread by
  // process id, skip numbers in use, and keep the first server that comes up.
  const int base = 200 + static_cast<int>(getpid() % 500) * 3;
  // For process id 1234 the base is 200 + 234 * 3 = 902, so 902 to 941 are tried. Ranges of
  // neighbouring ids overlap, which is why a number free at the lock check can still be lost to
  // another server. If none comes up, `server_` stays null.
  for (int number = base; number < base + 40 && !server_; ++number) {
    if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) continue;
    auto server = std::make_unique<RunningProgram>(
        kXvfb, std::vector<std::string>{":" + std::to_string(number), "-screen", "0",
                                        std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                                        "tcp", "-nocursor"});
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end && !DisplayIsServedBy(number, server->pid()))
      std::this_thread::sleep_for(20ms);
    if (DisplayIsServedBy(number, server->pid())) {
      server_ = std::move(server);
      name_ = ":" + std::to_string(number);
    }
  }
}

// Returns a copy of the first control whose path ends in `pathSuffix`. The length is compared
// first because the unsigned subtraction would wrap for a path shorter than the suffix.
std::optional<json> FindControl(const json& state, const std::string& pathSuffix, const std::string& storeID) {
  if (!state.is_object() || !state.contains("controls")) return std::nullopt;
  for (const json& control : state["controls"]) {
    const std::string path = control.value("path", "");
    if (path.size() < pathSuffix.size() || path.compare(path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix))
      continue;
    if (!storeID.empty() && (!control.contains("item") || control["item"].value("storeID", "") != storeID)) continue;
    return control;
  }
  return std::nullopt;
}

bool HasScene(const json& state, const std::string& scene) {
  if (!state.is_object() || !state.contains("scenes")) return false;
  for (const json& name : state["scenes"])
    if (name == scene) return true;
  return false;
}

// Reads the first run of digits, so "+54" gives 54 and "1,250" gives 1; -1 means the text has no
// digit.
int NumberIn(const json& control) {
  const std::string text = control["text"].get<std::string>();
  const size_t first = text.find_first_of("0123456789");
  return first == std::string::npos ? -1 : std::stoi(text.substr(first));
}

int Diamonds(const json& state) { return state["profile"]["diamond"].get<int>(); }

WindowGame::WindowGame(const VirtualDisplay& display, const std::string& dataDir, std::vector<std::string> extraArgs)
    : display_(display.name()), stateFile_(dataDir + "/state.json") {
  // A restart uses the same data directory, so the previous game's last state has to go before the
  // new one could be mistaken for it.
  fs::remove(stateFile_);
  std::vector<std::string> args = {"--no-focus-pause", "--state-file", stateFile_, "--data-dir", dataDir};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  game_ = std::make_unique<RunningProgram>(TILEFALL_GAME_PATH, args,
                                           EnvironmentChanges{{"DISPLAY", display_},
                                                              {"SDL_VIDEODRIVER", std::nullopt},
                                                              {"SDL_AUDIODRIVER", "dummy"}});
}

WindowGame::~WindowGame() {
  if (game_) Quit();
}

json WindowGame::State() const {
  std::ifstream in(stateFile_);
  if (!in) return nullptr;
  // Parsing without exceptions turns a file caught half written into null, which Poll treats as
  // nothing to judge yet.
  json state = json::parse(in, nullptr, false);
  return state.is_discarded() ? json(nullptr) : state;
}

json WindowGame::Poll(const std::function<bool(const json&)>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < end) {
    const json state = State();
    if (state.is_object() && done(state)) return state;
    std::this_thread::sleep_for(50ms);  // how often the file is looked at
  }
  return nullptr;
}

json WindowGame::WaitFor(const std::string& what, const std::function<bool(const json&)>& done,
                         std::chrono::milliseconds timeout) {
  const json state = Poll(done, timeout);
  // The failure is not fatal: the test goes on with a null state. The state printed is read anew,
  // so it may be later than the last one judged.
  if (state.is_null()) ADD_FAILURE() << "Timed out waiting for " << what << "; last state: " << State().dump();
  return state;
}

json WindowGame::ActUntil(const std::string& what, const std::function<void(const json&)>& act,
                          const std::function<bool(const json&)>& done, int tries) {
  // Longer than the state file's period: a try is judged on a state written after it.
  constexpr auto kTryWait = 3s;
  // The goal is checked before each act, so an input is not repeated once it has worked. `act`
  // also runs when no state could be read and then gets null. With 6 tries this takes about 18
  // seconds at most, plus the last wait, which alone records the failure.
  for (int attempt = 0; attempt < tries; ++attempt) {
    const json before = State();
    if (before.is_object() && done(before)) return before;
    act(before);
    if (json state = Poll(done, kTryWait); state.is_object()) return state;
  }
  return WaitFor(what, done, 1s);
}

bool WindowGame::ClickWhenShown(const std::string& pathSuffix, const std::string& storeID) {
  const json state = WaitFor(pathSuffix + " on screen", [&](const json& s) {
    auto control = FindControl(s, pathSuffix, storeID);
    return control && (*control)["enabled"].get<bool>();
  });
  return state.is_object() && Click(*FindControl(state, pathSuffix, storeID));
}

std::string WindowGame::WindowId() {
  if (!windowId_.empty()) return windowId_;
  const ProgramResult found = RunProgram(kXdotool, {"search", "--name", "^Tilefall$"}, {{"DISPLAY", display_}});
  // An empty result is not kept as an id, so the next call searches again until the window exists.
  windowId_ = found.out.substr(0, found.out.find('\n'));
  return windowId_;
}

bool WindowGame::Xdotool(const std::vector<std::string>& args) {
  const ProgramResult result = RunProgram(kXdotool, args, {{"DISPLAY", display_}});
  if (result.exitCode != 0) ADD_FAILURE() << "xdotool failed: " << result.err;
  return result.exitCode == 0;
}

bool WindowGame::Click(const json& control) {
  const json& rect = control["rect"];
  // Aims at the centre, relative to the window: a rect of 100, 200, 60, 40 is pressed at 130, 220.
  const int x = rect[0].get<int>() + rect[2].get<int>() / 2, y = rect[1].get<int>() + rect[3].get<int>() / 2;
  const std::string window = WindowId();
  if (window.empty()) {
    ADD_FAILURE() << "No Tilefall window on " << display_;
    return false;
  }
  if (!Xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "mousedown", "1"})) return false;
  std::this_thread::sleep_for(kPressHold);
  return Xdotool({"mouseup", "1"});
}

bool WindowGame::Key(const std::string& key) {
  // Without a window manager the keyboard follows the pointer: keep it inside.
  const std::string window = WindowId();
  return !window.empty() && Xdotool({"mousemove", "--window", window, "270", "40", "key", key});
}

// Can be called again: once the game is gone, the stored exit code is returned and no signal is
// sent. The destructor relies on the reset handle to skip a game already quit.
int WindowGame::Quit() {
  if (!game_) return result_.exitCode;
  game_->Signal(SIGTERM);
  result_ = game_->Wait(20s);
  game_.reset();
  return result_.exitCode;
}

bool StartTheRun(WindowGame& game) {
  // Started: the start tile was pressed and is gone (it shows only once the run
  // has loaded).
  bool pressed = false;
  // A missing start tile alone proves nothing, as it is also missing while the run loads; hence
  // the `pressed` flag, which outlives the single try.
  const auto started = [&](const json& s) {
    return pressed && s["run"].is_object() && !FindControl(s, "Background/StartNote/noteBg");
  };
  const auto press = [&](const json& state) {
    if (auto tile = FindControl(state, "Background/StartNote/noteBg")) pressed = game.Click(*tile);
  };
  return game.ActUntil("the run started by its start tile", press, started, 8).is_object();
}

json DecryptedProfile(const std::string& dataDir) {
  const ProgramResult result =
      RunProgram(TILEFALL_TOOLS_PATH, {"decrypt", dataDir + "/userdata", "--assets", "assets"});
  if (result.exitCode != 0) return nullptr;
  json profile = json::parse(result.out, nullptr, false);
  return profile.is_discarded() ? json(nullptr) : profile;
}

std::pair<int, int> ProfileBest(const json& profile, const std::string& storeID) {
  if (!profile.is_object() || !profile["listHighscore"].is_array()) return {-1, -1};
  for (const json& entry : profile["listHighscore"])
    if (entry.is_object() && entry.value("itemName", "") == storeID)
      return {entry.value("highestScore", -1), entry.value("highestStar", -1)};
  return {-1, -1};
}

namespace {

// Mirrors `from` into `to` by links, except the entries on the way to one of
// `replaced` (paths relative to `from`): folders on the way become real ones
// mirrored the same way, and the replaced files themselves are left out.
void MirrorExcept(const fs::path& from, const fs::path& to, const std::vector<fs::path>& replaced) {
  // With "settings/deployment.json" replaced, "settings" becomes a real folder whose other entries
  // are links, and each other top entry is a single link.
  for (const auto& entry : fs::directory_iterator(from)) {
    const fs::path name = entry.path().filename();
    std::vector<fs::path> below;
    bool isReplaced = false;
    for (const fs::path& path : replaced) {
      if (*path.begin() != name) continue;
      const fs::path rest = path.lexically_relative(name);
      if (rest == ".") {
        isReplaced = true;
      } else {
        below.push_back(rest);
      }
    }
    if (isReplaced) continue;
    if (below.empty()) {
      // The target is made absolute because a relative one would be resolved from the link's own
      // folder.
      fs::create_symlink(fs::absolute(entry.path()), to / name);
    } else {
      // A linked folder here would send the replacement file into the source assets.
      fs::create_directory(to / name);
      MirrorExcept(entry.path(), to / name, below);
    }
  }
}

}  // namespace

std::string AssetsWithSettings(const json& overrides, const std::map<std::string, std::string>& files) {
  std::ifstream in("assets/settings/deployment.json");
  json settings = json::parse(in);
  settings.merge_patch(overrides);
  std::map<std::string, std::string> written = files;
  // Set last, so the merged settings win over an entry of the same path in `files`.
  written["settings/deployment.json"] = settings.dump(2);

  const std::string dir = MakeTempDir("tilefall-assets");
  std::vector<fs::path> replaced;
  // Normalised because MirrorExcept compares first components: "./settings" would start with "."
  // and match nothing.
  for (const auto& [path, text] : written) replaced.push_back(fs::path(path).lexically_normal());
  MirrorExcept("assets", dir, replaced);
  for (const auto& [path, text] : written) {
    const fs::path file = fs::path(dir) / path;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  // The caller removes the folder; remove_all deletes the links without following them into the
  // source assets.
  return dir;
}

}  // namespace tilefall::testing
