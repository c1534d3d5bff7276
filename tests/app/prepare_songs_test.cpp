// `tilefall-tools prepare-songs` ends as the game does: the preference store is
// closed, so SQLite folds its journal back into the database and nothing but the
// database is left of it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/program_runner.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;

TEST(PrepareSongsTest, ACleanExitLeavesThePreferenceStoreWholeWithoutItsJournalFiles) {
  const fs::path dataDir = fs::path(testing::MakeTempDir("tilefall-prepare")) / "data";
  const auto run = testing::RunProgram(TILEFALL_TOOLS_PATH, {"prepare-songs", "--data-dir", dataDir.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(R"("storeID":"twinkle")"), std::string::npos) << run.out;

  EXPECT_TRUE(fs::exists(dataDir / "prefs.sqlite"));
  EXPECT_FALSE(fs::exists(dataDir / "prefs.sqlite-wal"));
  EXPECT_FALSE(fs::exists(dataDir / "prefs.sqlite-shm"));
  struct stat status {};
  ASSERT_EQ(::stat(dataDir.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u) << "a folder the tool makes is the player's alone";
  std::error_code ec;
  fs::remove_all(dataDir.parent_path(), ec);
}

}  // namespace
}  // namespace tilefall
