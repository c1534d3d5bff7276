// The real game started the way the executable starts it: the composition root
// leaves no seam empty, the start-up runs through the splash screen to the
// entry, and a headless run reports its state in the state file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/program_runner.h"
#include "composition_root.h"
#include "platform/debug.h"
#include "platform/web/internet_reachability.h"
#include "core/game_manager.h"
#include "platform/ui/ui_sound.h"
#include "screens/home/main_menu_controller.h"
#include "screens/settings/setting_scene_controller.h"
#include "screens/splash/splash_screen_controller.h"
#include "state_file.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

class GameStartTest : public testing::WorldTest {};

TEST_F(GameStartTest, TheComposedGameLeavesNoSeamEmptyAndItsStartUpEntersTheGame) {
  platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
  platform::LogCapture log;
  const auto game = app::ComposeGame(app::GameHost{});
  app::StartFirstScene();
  bool entered = false;
  SplashScreenController::FirstScreenOverride() = [&entered] { entered = true; };
  for (int frame = 0; frame < 600 && !entered; ++frame) StepFrames(1);
  ASSERT_TRUE(entered) << "the start-up did not reach its end";
  EXPECT_EQ(app::UnwiredSeams(), std::vector<std::string>{});
  EXPECT_FALSE(log.ContainsSubstring("Unwired seam"));
  EXPECT_TRUE(log.ContainsSubstring("Start-up step GameStoreData done in"));
}

TEST_F(GameStartTest, TheSettingsShowTheVersionTheGamePrints) {
  const auto printed = testing::RunProgram(TILEFALL_GAME_PATH, {"--version"});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  const auto game = app::ComposeGame(app::GameHost{});
  const auto& version = SettingSceneController::GetSeams().versionText;
  ASSERT_TRUE(version);
  ASSERT_FALSE(version().empty());
  EXPECT_EQ(printed.out.rfind("tilefall " + version() + " (commit ", 0), 0u) << printed.out;
}

TEST_F(GameStartTest, BeforeTheCompositionRootEverySeamIsReportedEmpty) {
  // The inventory sees a default seam: a new world has them all empty.
  const auto states = app::SeamStates();
  ASSERT_FALSE(states.empty());
  for (const auto& seam : states) EXPECT_FALSE(seam.filled) << seam.name;
}

// Empties a seam; the answer puts it back.
template <typename F>
std::function<void()> Empty(F& seam) {
  return [&seam, kept = std::exchange(seam, nullptr)]() mutable { seam = std::move(kept); };
}

// The composition root fills every member of every `Seams` struct (only the
// leaderboard source waits for the profile step), and an emptied seam is named.
TEST_F(GameStartTest, AfterTheCompositionRootASeamLeftEmptyIsNamedByTheInventory) {
  const auto game = app::ComposeGame(app::GameHost{});
  const std::vector<std::string> composed = app::UnwiredSeams();
  EXPECT_EQ(composed, std::vector<std::string>{"SongLeaderboardSource::Install"});

  struct Case {
    std::string name;
    std::function<std::function<void()>()> empty;
  };
  for (const Case& c : std::vector<Case>{
           {"MainMenuController::Seams::startBackgroundMusic",
            [] { return Empty(MainMenuController::GetSeams().startBackgroundMusic); }},
           {"SettingSceneController::Seams::versionText",
            [] { return Empty(SettingSceneController::GetSeams().versionText); }},
           {"UISound::Seams::play", [] { return Empty(platform::UISound::GetSeams().play); }},
           {"GameManager::Seams::downloadAsset", [] { return Empty(GameManager::GetSeams().downloadAsset); }},
       }) {
    const auto restore = c.empty();
    std::vector<std::string> expected = composed;
    expected.push_back(c.name);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> unwired = app::UnwiredSeams();
    std::sort(unwired.begin(), unwired.end());
    EXPECT_EQ(unwired, expected) << c.name;
    restore();
  }
  EXPECT_EQ(app::UnwiredSeams(), composed);
}

TEST_F(GameStartTest, AWorldResetEmptiesEverySeamTheCompositionRootFilled) {
  const auto game = app::ComposeGame(app::GameHost{});
  platform::Engine::ResetWorld();
  for (const auto& seam : app::SeamStates()) EXPECT_FALSE(seam.filled) << seam.name;
}

TEST(GameStartProcessTest, AHeadlessRunOnAFreshDataDirectoryWritesItsStateWithNoErrors) {
  const std::string dataDir = testing::MakeTempDir("tilefall-start");
  const std::string stateFile = dataDir + "/state.json";
  const auto result = testing::RunProgram(
      TILEFALL_GAME_PATH, {"--headless", "--frames", "300", "--state-file", stateFile, "--data-dir", dataDir});
  std::ifstream in(stateFile);
  const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
  std::filesystem::remove_all(dataDir);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  ASSERT_TRUE(state.is_object()) << "no state file";
  EXPECT_EQ(state["frame"], 300);
  EXPECT_DOUBLE_EQ(state["seconds"].get<double>(), 5.0);  // 300 frames of 1/60 s
  EXPECT_EQ(state["language"], "English");
  EXPECT_TRUE(state["profile"].contains("diamond")) << state["profile"].dump();
  EXPECT_TRUE(state["controls"].is_array());
  for (const auto& error : state["errors"])
    EXPECT_EQ(error.get<std::string>().find("Unwired seam"), std::string::npos) << error;
  EXPECT_EQ(result.err.find("Unwired seam"), std::string::npos) << result.err;
}

// --play without --frames ends with its run: one JSON line once the result is
// paid and saved, exit 0; a run that cannot start, exit 1 with its reason.
TEST(GameStartProcessTest, PlayEndsWithItsRunsSavedResultOrItsFailedStart) {
  const std::string dataDir = testing::MakeTempDir("tilefall-play");
  const auto played =
      testing::RunProgram(TILEFALL_GAME_PATH, {"--headless", "--autoplay", "--play", "twinkle", "--data-dir", dataDir});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  EXPECT_EQ(played.out, "{\"storeID\":\"twinkle\",\"score\":108,\"nStars\":3,\"nTiles\":84,\"notes\":84}\n");
  const auto profile =
      testing::RunProgram(TILEFALL_TOOLS_PATH, {"decrypt", dataDir + "/userdata", "--assets", "assets"});
  ASSERT_EQ(profile.exitCode, 0) << profile.err;
  const nlohmann::json saved = nlohmann::json::parse(profile.out, nullptr, false);
  EXPECT_EQ(saved["diamond"], 20 + 54) << profile.out;  // a new profile's 20 and the full completion reward

  // The song's audio address answers nothing here: the download fails.
  const auto failed = testing::RunProgram(TILEFALL_GAME_PATH, {"--headless", "--play", "swanlake", "--data-dir", dataDir});
  std::filesystem::remove_all(dataDir);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("\ntilefall: Cannot play swanlake: Couldn't connect to server\n"), std::string::npos)
      << failed.err;
}

}  // namespace
}  // namespace tilefall
