// The player's data folder and every file in it are the player's alone: a folder
// the game makes is 0700 and every file it writes there 0600 (the preference
// store's journal files and the log among them); the game's own folder left
// looser by an older version is tightened at start; a folder the player names
// with --data-dir keeps the mode it has.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "app/program_runner.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;

mode_t ModeOf(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// The mode of every folder and file under `folder` (links left out), by path.
std::map<std::string, mode_t> ModesUnder(const fs::path& folder) {
  std::map<std::string, mode_t> modes;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_symlink()) modes[fs::relative(entry.path(), folder).string()] = ModeOf(entry.path());
  return modes;
}

// Every folder under `folder` is 0700 and every file 0600, but those named in `except`.
void ExpectOwnerOnly(const fs::path& folder, const std::set<std::string>& except = {}) {
  for (const auto& [name, mode] : ModesUnder(folder)) {
    if (except.count(name)) continue;
    EXPECT_EQ(mode, fs::is_directory(folder / name) ? 0700u : 0600u) << name << " is " << std::oct << mode;
  }
}

class DataFolderPrivacyTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = testing::MakeTempDir("tilefall-private"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  fs::path root_;
};

TEST_F(DataFolderPrivacyTest, AFolderTheGameMakesAndEveryFileInItAreTheOwnersOnly) {
  const fs::path dataDir = root_ / "new" / "data";
  {
    // Killed once the start-up steps have used the preference store: its journal
    // files are still there to look at.
    testing::RunningProgram game(TILEFALL_GAME_PATH, {"--headless", "--data-dir", dataDir.string()});
    ASSERT_TRUE(game.WaitForError("Start-up step GameStoreData done")) << "the game did not start";
    game.Signal(SIGKILL);
    game.Wait();
  }
  EXPECT_TRUE(fs::exists(dataDir / "prefs.sqlite-wal"));
  EXPECT_TRUE(fs::exists(dataDir / "prefs.sqlite-shm"));
  EXPECT_EQ(ModeOf(dataDir), 0700u);
  ExpectOwnerOnly(dataDir);

  // A whole session, saved at its end.
  const auto run =
      testing::RunProgram(TILEFALL_GAME_PATH, {"--headless", "--frames", "300", "--data-dir", dataDir.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* written : {"tilefall.log", "prefs.sqlite", ".lock"})
    EXPECT_TRUE(fs::exists(dataDir / written)) << written;
  EXPECT_EQ(ModeOf(dataDir), 0700u);
  ExpectOwnerOnly(dataDir);
}

TEST_F(DataFolderPrivacyTest, TheGamesOwnFolderIsTightenedAtStartAndLinksOutOfItAreLeftAlone) {
  const fs::path folder = root_ / "tilefall";  // the default data folder under XDG_DATA_HOME
  fs::create_directories(folder / "cache");
  std::ofstream(folder / "notes.txt") << "old";
  std::ofstream(folder / "cache" / "song.bin") << "old";
  std::ofstream(root_ / "elsewhere.txt") << "not the game's";
  fs::create_symlink(root_ / "elsewhere.txt", folder / "link.txt");
  for (const fs::path& dir : {folder, folder / "cache"}) fs::permissions(dir, fs::perms(0755));
  for (const fs::path& file : {folder / "notes.txt", folder / "cache" / "song.bin", root_ / "elsewhere.txt"})
    fs::permissions(file, fs::perms(0644));

  const auto run = testing::RunProgram(TILEFALL_GAME_PATH, {"--headless", "--frames", "1"},
                                       {{"XDG_DATA_HOME", root_.string()}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ModeOf(folder), 0700u);
  ExpectOwnerOnly(folder);
  EXPECT_EQ(ModeOf(root_ / "elsewhere.txt"), 0644u) << "a link is not followed";
}

TEST_F(DataFolderPrivacyTest, AFolderNamedWithDataDirKeepsItsModeAndWhatWasInItButNewFilesAreOwnersOnly) {
  const fs::path dataDir = root_ / "shared";
  fs::create_directories(dataDir);
  fs::permissions(dataDir, fs::perms(0755));
  std::ofstream(dataDir / "readme.txt") << "the player's own";
  fs::permissions(dataDir / "readme.txt", fs::perms(0644));

  const auto run =
      testing::RunProgram(TILEFALL_GAME_PATH, {"--headless", "--frames", "1", "--data-dir", dataDir.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ModeOf(dataDir), 0755u);
  EXPECT_EQ(ModeOf(dataDir / "readme.txt"), 0644u);
  ExpectOwnerOnly(dataDir, {"readme.txt"});
}

}  // namespace
}  // namespace tilefall
