// The game in a real window under Xvfb, read through its state file: the splash
// screen shows first, then the start-up opens the song list.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "app/program_runner.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

nlohmann::json ReadState(const std::string& path) {
  std::ifstream in(path);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(WindowStartTest, TheSplashScreenLeadsToTheSongList) {
  if (!std::filesystem::exists("/usr/bin/xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string dataDir = testing::MakeTempDir("tilefall-window");
  const std::string stateFile = dataDir + "/state.json";
  // 240 frames at 60 a second: the start-up needs well under one second of them.
  testing::RunningProgram game("/usr/bin/xvfb-run", {"-a", "-s", "-screen 0 600x1000x24", TILEFALL_GAME_PATH,
                                                     "--frames", "240", "--no-focus-pause", "--state-file", stateFile,
                                                     "--data-dir", dataDir},
                               {{"SDL_VIDEODRIVER", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}});
  std::set<std::string> seen;
  bool splashControls = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < end && !seen.count("Music_")) {
    const nlohmann::json state = ReadState(stateFile);
    if (state.is_object()) {
      for (const auto& scene : state["scenes"]) seen.insert(scene.get<std::string>());
      for (const auto& control : state["controls"])
        splashControls |= control["path"].get<std::string>().rfind("FirstLoad/", 0) == 0;
    }
    if (state.is_object() && state["frame"].get<int>() >= 240) break;  // the run is over
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const auto result = game.Wait(std::chrono::seconds(20));
  const nlohmann::json last = ReadState(stateFile);
  std::filesystem::remove_all(dataDir);

  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(seen.count("Music_")) << "the song list never opened; last state: " << last.dump();
  EXPECT_TRUE(last.is_object() && last["scenes"].size() >= 1 && last["scenes"][0] == "Music_") << last.dump();
  // The splash screen was there before (its first state may already be past it).
  EXPECT_TRUE(splashControls || seen.count("FirstLoad") || result.err.find("Start-up steps done") != std::string::npos);
}

}  // namespace
}  // namespace tilefall
