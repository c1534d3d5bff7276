// The files the command line asks the game for are its answer: one the game
// cannot write is refused before the first frame, and one that cannot be written
// when the session ends fails the run (exit 1), whichever it is.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "app/program_runner.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;

TEST(SessionOutputTest, AStateFileThatCannotBeWrittenAtTheEndFailsTheRun) {
  const fs::path dir = testing::MakeTempDir("tilefall-output");
  const fs::path outFolder = dir / "out";
  fs::create_directories(outFolder);
  testing::RunningProgram game(TILEFALL_GAME_PATH, {"--headless", "--data-dir", (dir / "data").string(),
                                                    "--state-file", (outFolder / "state.json").string()});
  ASSERT_TRUE(game.WaitForError("Tilefall started")) << "the game did not start";
  // The folder becomes a plain file: the last write cannot make its place.
  fs::remove_all(outFolder);
  std::ofstream(outFolder) << "in the way";
  ASSERT_TRUE(fs::is_regular_file(outFolder));
  game.Signal(SIGTERM);
  const auto result = game.Wait();
  std::error_code ec;
  fs::remove_all(dir, ec);

  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("Cannot write the state file " + (outFolder / "state.json").string()), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("Tilefall stopped after"), std::string::npos) << "the session still ends cleanly";
}

// Write access is what root never lacks: this runs as another user only.
TEST(SessionOutputTest, AStateFileOrScreenshotInAFolderWithoutWriteAccessIsRefusedBeforeTheFirstFrame) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write in any folder";
  const fs::path dir = testing::MakeTempDir("tilefall-output");
  const fs::path closed = dir / "closed";
  fs::create_directories(closed);
  fs::permissions(closed, fs::perms(0500));
  for (const auto& [option, what] : {std::pair<std::string, std::string>{"--state-file", "the state file"},
                                     {"--screenshot", "the screenshot"}}) {
    const std::string path = (closed / "out").string();
    const auto result = testing::RunProgram(
        TILEFALL_GAME_PATH, {"--headless", "--frames", "1", "--data-dir", (dir / "data").string(), option, path});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_EQ(result.err, "tilefall: Cannot write " + what + " " + path + ": the folder " + closed.string() +
                              " is not writable\n");
  }
  fs::permissions(closed, fs::perms(0700));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace tilefall
