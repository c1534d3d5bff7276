/*
 * Checks the static PlayerPrefs store against real SQLite files in the fixture's data directory,
 * from plain reads and writes to files it cannot use. The store opens itself on first access, and
 * again on the first access after Close(), so a read that follows Close() comes from disk. Tests
 * of damaged files therefore put the file in place while the store is closed, start a LogCapture
 * and only then touch PlayerPrefs, since opening does the recovery and logs it.
 */
#include "platform/player_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/application.h"
#include "platform/debug.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

namespace fs = std::filesystem;
using platform::Application;
using platform::PlayerPrefs;

class PlayerPrefsTest : public testing::WorldTest {
 protected:
  fs::path PrefsFile() const { return fs::path(dataDir()) / PlayerPrefs::kFileName; }

  // Matches the name's prefix alone, so whatever the store appends to it does not matter.
  // Directory order is unspecified, so pick an entry by index only once the count is known to be
  // 1.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dataDir()))
      if (entry.path().filename().string().rfind("prefs.sqlite.unreadable-", 0) == 0) found.push_back(entry.path());
    return found;
  }

  // Replaces the file's whole content. The stream closes on return, so the bytes are written
  // before the store opens the file; an empty string leaves a file of length zero.
  void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
};

TEST_F(PlayerPrefsTest, AbsentKeysReadAsTheirDefaults) {
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", -7), -7);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_EQ(PlayerPrefs::GetString("missing", "none"), "none");
  // The reads above must not have stored the defaults they returned.
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, ValuesOfEveryTypeSurviveARestart) {
  // A third has no exact binary or short decimal form, so rounding on the way through the file
  // would show.
  const float third = 1.0f / 3.0f;
  const std::string tricky = "it's \"quoted\"; DROP TABLE prefs; -- \xC3\xA9\n";
  PlayerPrefs::SetInt("max", std::numeric_limits<int32_t>::max());
  PlayerPrefs::SetInt("min", std::numeric_limits<int32_t>::min());
  PlayerPrefs::SetFloat("third", third);
  PlayerPrefs::SetString("tricky", tricky);
  PlayerPrefs::SetString("empty", "");
  PlayerPrefs::SetString("key with 'quote'", "v");
  PlayerPrefs::Save();

  // The first pass reads in the session that wrote the values; its Close() makes the second read
  // them from the file.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "same session" : "after reopening");
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(PlayerPrefs::GetFloat("third"), third);  // bit for bit
    EXPECT_EQ(PlayerPrefs::GetString("tricky"), tricky);
    // HasKey tells a stored empty string from an absent key, and the default must not take its
    // place.
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "default"), "");
    EXPECT_EQ(PlayerPrefs::GetString("key with 'quote'"), "v");
    PlayerPrefs::Close();
  }
  EXPECT_TRUE(fs::exists(PrefsFile()));
}

TEST_F(PlayerPrefsTest, WritesWithoutSaveAreNotLostOnReopen) {
  PlayerPrefs::SetInt("coins", 12);
  PlayerPrefs::SetInt("coins", 13);
  platform::Engine::ResetWorld();  // closes the store like a restart
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 13);
}

TEST_F(PlayerPrefsTest, SettingAnotherTypeReplacesTheKeyAndWrongTypeReadsGiveTheDefault) {
  PlayerPrefs::SetInt("level", 5);
  // Nothing is converted: the stored integer 5 read as a float gives 1.5, not 5.0.
  EXPECT_EQ(PlayerPrefs::GetFloat("level", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("level", "x"), "x");

  PlayerPrefs::SetString("level", "five");
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("level", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("level", -1.0f), -1.0f);
  EXPECT_EQ(PlayerPrefs::GetString("level"), "five");
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllAreDurable) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetFloat("b", 2.0f);
  PlayerPrefs::SetString("c", "3");
  PlayerPrefs::DeleteKey("a");
  PlayerPrefs::DeleteKey("never-set");  // nothing happens
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 9);
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  PlayerPrefs::Close();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, AChangedDataDirectoryOpensTheStoreThere) {
  PlayerPrefs::SetInt("where", 1);
  EXPECT_EQ(PlayerPrefs::OpenPath(), PrefsFile().string());

  const std::string other = testing::MakeTempDir();
  // No Close() here: the store itself has to notice the new path on its next access.
  Application::SetPersistentDataPath(other);
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  PlayerPrefs::SetInt("where", 2);
  EXPECT_EQ(PlayerPrefs::OpenPath(), (fs::path(other) / PlayerPrefs::kFileName).string());

  Application::SetPersistentDataPath(dataDir());
  // 1 rather than 2: each directory keeps its own value, and the write made before the switch was
  // not lost, though Save() was never called.
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
  PlayerPrefs::Close();
  fs::remove_all(other);
}

TEST_F(PlayerPrefsTest, AGarbageFileIsMovedAsideLoggedAndReplaced) {
  WriteFile(PrefsFile(), std::string(4096, '\x5a') + "not a database at all");
  WriteFile(fs::path(dataDir()) / "prefs.sqlite-wal", "stale journal");
  platform::LogCapture log;

  EXPECT_EQ(PlayerPrefs::GetInt("anything", 4), 4);
  ASSERT_EQ(MovedAside().size(), 1u);
  EXPECT_EQ(fs::file_size(MovedAside()[0]), 4096u + 21u);  // kept as it was, for support
  EXPECT_TRUE(log.ContainsSubstring("PlayerPrefs: " + PrefsFile().string() + " is unreadable"));
  EXPECT_TRUE(log.ContainsSubstring("moved it to " + MovedAside()[0].string()));
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Error);

  PlayerPrefs::SetString("fresh", "start");
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetString("fresh"), "start");
  // Reopening the replacement must not count as damage again, so there is still one moved file.
  EXPECT_EQ(MovedAside().size(), 1u);
}

TEST_F(PlayerPrefsTest, ADatabaseOfAnotherShapeIsMovedAside) {
  sqlite3* db = nullptr;
  // A valid SQLite file whose prefs table has the single column name: SQLite opens it without
  // error, and only the table's shape gives it away.
  ASSERT_EQ(sqlite3_open(PrefsFile().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (name TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  platform::LogCapture log;

  PlayerPrefs::SetInt("ok", 1);
  EXPECT_EQ(MovedAside().size(), 1u);
  EXPECT_TRUE(log.ContainsSubstring("is unreadable"));
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("ok"), 1);
}

TEST_F(PlayerPrefsTest, AStoreThatOpensReadOnlyIsDamageAndAnEmptyOneIsLogged) {
  PlayerPrefs::SetInt("kept", 1);
  PlayerPrefs::Close();
  {
    // Byte 18 is the file format's write version: above 2 no SQLite writes the file.
    std::fstream file(PrefsFile(), std::ios::in | std::ios::out | std::ios::binary);
    // The stream is opened without trunc, so only this byte changes in an otherwise valid store.
    file.seekp(18);
    file.put('\x03');
  }
  platform::LogCapture log;
  PlayerPrefs::SetInt("after", 2);
  ASSERT_EQ(MovedAside().size(), 1u);
  EXPECT_TRUE(log.ContainsSubstring("opens read-only"));
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 2);  // the new store takes writes again

  PlayerPrefs::Close();
  fs::remove(PrefsFile());
  WriteFile(PrefsFile(), "");
  log.Clear();
  PlayerPrefs::SetInt("fresh", 3);
  EXPECT_TRUE(log.ContainsSubstring("PlayerPrefs: " + PrefsFile().string() + " is empty"));
  PlayerPrefs::Close();
  EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 3);
}

// Whatever the process's umask, a new store is its owner's only, and SQLite gives
// the journal files it makes beside the store the store's own mode.
TEST_F(PlayerPrefsTest, ANewStoreAndItsJournalFilesAreTheOwnersOnly) {
  // With the mask cleared, the mode must come from the store itself: under a mask of 077 even a
  // file created with 0666 would end as 0600 and pass.
  const mode_t previous = ::umask(0);
  PlayerPrefs::SetInt("volume", 4);
  PlayerPrefs::Save();
  ::umask(previous);
  // Checked before Close(), because SQLite normally removes the -wal and -shm files when the last
  // connection closes.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    struct stat status {};
    const std::string path = PrefsFile().string() + suffix;
    ASSERT_EQ(::stat(path.c_str(), &status), 0) << path;
    EXPECT_EQ(status.st_mode & 07777, 0600u) << path;
  }
  PlayerPrefs::Close();
}

TEST_F(PlayerPrefsTest, AnUnwritableLocationKeepsValuesInMemoryWithALoggedError) {
  // A directory where the database file should be: it cannot be opened, and it is
  // not ours to move away.
  fs::create_directory(PrefsFile());
  platform::LogCapture log;
  PlayerPrefs::SetInt("session", 3);
  // The write cannot reach a file, yet the session still reads it back.
  EXPECT_EQ(PlayerPrefs::GetInt("session"), 3);
  EXPECT_TRUE(log.ContainsSubstring("PlayerPrefs: cannot open " + PrefsFile().string()));
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_TRUE(fs::is_directory(PrefsFile()));
}

}  // namespace
}  // namespace tilefall
