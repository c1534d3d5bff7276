// One game, or one tool that writes, at a time on a data folder: a second one
// refuses with one line before it writes anything, tools that only read go on
// working, and the lock goes with its holder however the holder ends.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/program_runner.h"
#include "support/case_names.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;
using testing::RunningProgram;

std::string Expand(std::string arg, const std::string& dir) {
  for (size_t at; (at = arg.find("{dir}")) != std::string::npos;) arg.replace(at, 5, dir);
  return arg;
}

class DataFolderLockProcessTest : public ::testing::Test {
 protected:
  void SetUp() override { dataDir_ = testing::MakeTempDir("tilefall-lock"); }
  void TearDown() override {
    // The holder is let go before the folder it was started on is removed. The error_code overload
    // keeps a failed removal from throwing out of the teardown.
    holder_.reset();
    std::error_code ec;
    fs::remove_all(dataDir_, ec);
  }

  // A game that holds the data folder until it is stopped.
  void StartHolder() {
    holder_ = std::make_unique<RunningProgram>(TILEFALL_GAME_PATH,
                                               std::vector<std::string>{"--headless", "--data-dir", dataDir_});
    // Starting the process is not enough: a test may run its second program only once the first
    // has reported its start, or the two would race for the folder.
    ASSERT_TRUE(holder_->WaitForError("Tilefall started")) << "the first game did not start";
  }
  // The refusal without its line end, so that each test can add what surrounds it. It holds
  // dataDir_ exactly as it was passed on the command line.
  std::string HeldLine() const { return "Tilefall is already running with the data folder " + dataDir_; }

  std::string dataDir_;
  std::unique_ptr<RunningProgram> holder_;
};

TEST_F(DataFolderLockProcessTest, ASecondGameSaysOneLineAndExitsWhileTheFirstPlaysOn) {
  StartHolder();
  // The frame count bounds the run: a second game that was let in would end by itself and fail the
  // checks below instead of playing on.
  const auto second = testing::RunProgram(TILEFALL_GAME_PATH, {"--headless", "--frames", "60", "--data-dir", dataDir_});
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_EQ(second.err, HeldLine() + "\n") << "one line, and nothing logged: nothing written";
  EXPECT_EQ(second.out, "");

  // A clean exit code and the closing line on SIGTERM show that the first game was still running
  // and was not disturbed by the refused one.
  holder_->Signal(SIGTERM);
  const auto first = holder_->Wait();
  EXPECT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.err.find("Tilefall stopped after"), std::string::npos) << first.err;
}

TEST_F(DataFolderLockProcessTest, TheLockGoesWithAHolderKilledOutright) {
  StartHolder();
  // SIGKILL cannot be caught, so the holder gets no chance to clean up. The lock file is left
  // behind, and the next start must succeed all the same: the file's presence alone does not mean
  // the folder is held.
  holder_->Signal(SIGKILL);
  EXPECT_EQ(holder_->Wait().signal, SIGKILL);
  EXPECT_TRUE(fs::exists(fs::path(dataDir_) / ".lock")) << "the lock file stays";

  const auto next = testing::RunProgram(TILEFALL_GAME_PATH, {"--headless", "--frames", "1", "--data-dir", dataDir_});
  EXPECT_EQ(next.exitCode, 0) << next.err;
}

TEST_F(DataFolderLockProcessTest, ToolsThatOnlyReadWorkWhileTheGameRuns) {
  // Both inputs lie inside the held folder, so the tools read from the very place the game has
  // locked.
  std::ofstream(fs::path(dataDir_) / "plain.json") << R"({"numStart":3})";
  std::ofstream(fs::path(dataDir_) / "events.jsonl") << R"({"event":"Song start","parameters":{"mode":1}})" << '\n';
  StartHolder();
  const auto encrypted =
      testing::RunProgram(TILEFALL_TOOLS_PATH, {"encrypt", "--password", "pw", dataDir_ + "/plain.json"});
  ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
  // The tool hands its result to standard output and the test stores it, in binary mode so that no
  // byte is changed before it is decrypted again.
  std::ofstream(fs::path(dataDir_) / "sealed", std::ios::binary) << encrypted.out;

  const auto decrypted =
      testing::RunProgram(TILEFALL_TOOLS_PATH, {"decrypt", "--password", "pw", dataDir_ + "/sealed"});
  EXPECT_EQ(decrypted.exitCode, 0) << decrypted.err;
  EXPECT_EQ(decrypted.out, R"({"numStart":3})");
  const auto summary = testing::RunProgram(TILEFALL_TOOLS_PATH, {"analytics", dataDir_ + "/events.jsonl"});
  EXPECT_EQ(summary.exitCode, 0) << summary.err;
  EXPECT_NE(summary.out.find(R"("events":1)"), std::string::npos) << summary.out;
}

struct WritingToolCase {
  const char* name;
  std::vector<std::string> args;  // "{dir}" stands for the held data folder
};

class WritingToolLockTest : public DataFolderLockProcessTest, public ::testing::WithParamInterface<WritingToolCase> {};

// The table is there for the download case, whose source is a file URL into the folder: the
// refusal then cannot come from a missing source. The first argument is the subcommand, which the
// tool puts before the shared line, as in "tilefall-tools download: Tilefall is already
// running...".
TEST_P(WritingToolLockTest, IsRefusedWhileTheGameHoldsTheFolder) {
  std::ofstream(fs::path(dataDir_) / "table.csv") << "ID,storeID\n1,a\n";
  StartHolder();
  std::vector<std::string> args;
  for (const auto& arg : GetParam().args) args.push_back(Expand(arg, dataDir_));
  const auto tool = testing::RunProgram(TILEFALL_TOOLS_PATH, args);
  EXPECT_EQ(tool.exitCode, 1) << tool.err;
  EXPECT_EQ(tool.err, "tilefall-tools " + args.front() + ": " + HeldLine() + "\n");
  EXPECT_EQ(tool.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Tools, WritingToolLockTest,
    ::testing::Values(WritingToolCase{"download", {"download", "file://{dir}/table.csv", "--data-dir", "{dir}"}},
                      WritingToolCase{"simulate a song", {"simulate", "--song", "twinkle", "--data-dir", "{dir}"}},
                      WritingToolCase{"prepare songs", {"prepare-songs", "--data-dir", "{dir}"}}),
    testing::CaseNameFrom(&WritingToolCase::name));

}  // namespace
}  // namespace tilefall
