// SIGINT, SIGTERM and SIGHUP end the game through the same saves as closing the window.
#include <gtest/gtest.h>

#include <csignal>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/program_runner.h"
#include "game_app.h"
#include "platform/player_prefs.h"
#include "profile/profile_test_support.h"
#include "quit_signals.h"
#include "session_end.h"
#include "support/case_names.h"

namespace tilefall {
namespace {

using platform::PlayerPrefs;

std::string SignalName(int signal) {
  return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
}

class QuitSignalProcessTest : public ::testing::TestWithParam<int> {};

TEST_P(QuitSignalProcessTest, TheRunningGameSavesAndExitsCleanly) {
  const std::string dataDir = testing::MakeTempDir("tilefall-quit");
  testing::RunningProgram game(TILEFALL_GAME_PATH, {"--headless", "--data-dir", dataDir});
  ASSERT_TRUE(game.WaitForError("Tilefall started")) << "the game did not start";
  game.Signal(GetParam());
  const auto result = game.Wait();
  std::filesystem::remove_all(dataDir);

  EXPECT_EQ(result.signal, 0) << "killed by the signal instead of quitting";
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::string name = SignalName(GetParam());
  EXPECT_NE(result.err.find("Tilefall quitting (" + name + "): saving"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Tilefall stopped after"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalProcessTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return SignalName(info.param); });

// Whether `signal` waits to be delivered to process `pid`: its bit in the
// process's or any thread's pending set. An ignored signal is never pending.
bool IsPending(pid_t pid, int signal) {
  const unsigned long long bit = 1ull << (signal - 1);
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("SigPnd:", 0) != 0 && line.rfind("ShdPnd:", 0) != 0) continue;
    if (std::stoull(line.substr(7), nullptr, 16) & bit) return true;
  }
  return false;
}

// Started with nohup, the game was asked to outlive its terminal: a hang-up is
// ignored, and the SIGTERM sent once the hang-up is no longer pending is what
// ends the session (the first signal handled names the reason, so a handled
// hang-up would show).
TEST(QuitSignalNohupTest, AGameStartedWithHangUpsIgnoredPlaysOnAfterSighup) {
  const std::string dataDir = testing::MakeTempDir("tilefall-nohup");
  testing::RunningProgram game("/usr/bin/nohup", {TILEFALL_GAME_PATH, "--headless", "--data-dir", dataDir});
  ASSERT_TRUE(game.WaitForError("Tilefall started")) << "the game did not start";
  game.Signal(SIGHUP);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (IsPending(game.pid(), SIGHUP) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  game.Signal(SIGTERM);
  const auto result = game.Wait();
  std::filesystem::remove_all(dataDir);

  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("Tilefall quitting (SIGTERM): saving"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("SIGHUP"), std::string::npos) << result.err;
}

// A frame that raises the signal, as a user's kill would land mid-session.
class RaiseOnUpdate : public platform::Component {
 public:
  int signal = SIGTERM;
  int framesLeft = 3;
  void Update() override {
    // The counter goes 3, 2, 1, 0, so the third Update raises the signal. std::raise returns only
    // after the handler has run, and the loop is then expected to count that frame as finished,
    // giving 3 frames.
    if (--framesLeft == 0) std::raise(signal);
  }
};

class QuitSignalSavesTest : public testing::ProfileWorldTest, public ::testing::WithParamInterface<int> {
 protected:
  // As a game started from a terminal: a test run under nohup would otherwise
  // pass its ignored hang-ups on.
  void SetUp() override {
    std::signal(SIGHUP, SIG_DFL);
    ProfileWorldTest::SetUp();
  }
  void TearDown() override {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    ProfileWorldTest::TearDown();
  }
};

TEST_P(QuitSignalSavesTest, TheSignalStopsTheFrameLoopAndTheProfileAndPreferencesAreSaved) {
  ProfileHelper& profile = StartProfile();
  profile.RawUserData()->diamond = 77;  // changed in memory only, as during a session
  PlayerPrefs::SetInt("volume", 4);
  engine().CreateObject("[Raiser]")->AddComponent<RaiseOnUpdate>()->signal = GetParam();

  app::InstallQuitSignals();
  const app::FrameLoopEnd end = app::RunFrameLoop(app::AppOptions{});
  EXPECT_EQ(end.reason, SignalName(GetParam()));
  EXPECT_EQ(end.frames, 3);
  ASSERT_NE(StoredProfile() ? StoredProfile()->diamond : 0, 77) << "saved before the quit";

  app::EndSession(end.reason, end.frames);
  const auto stored = StoredProfile();
  ASSERT_NE(stored, nullptr) << "no profile was saved";
  EXPECT_EQ(stored->diamond, 77);
  EXPECT_EQ(PlayerPrefs::GetInt("volume", 0), 4);  // read back from the file after the world reset
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalSavesTest, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) { return SignalName(info.param); });

}  // namespace
}  // namespace tilefall
