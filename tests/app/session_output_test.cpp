// The files the command line asks the game for are its answer: one that cannot
// be written when the session ends fails the run (exit 1), whichever it is.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tilefall
