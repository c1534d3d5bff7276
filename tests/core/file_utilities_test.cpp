/*
 * Exercises saving and loading of files and records in the data directory, from raw bytes through
 * encrypted text to JSON models, against real files on disk. The tests put bytes in place or look
 * at them with the fixture's own helpers, then compare what the library returns, the ReadStatus it
 * reports and the lines it logs. Several rules span calls: a failed save keeps the old file, and a
 * path whose read failed as unreadable or partly parsed refuses saves until it is read well or
 * moved aside. Order therefore matters within those tests.
 */
#include "core/files/file_utilities.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/files/atomic_file.h"
#include "core/config/deployment_settings.h"
#include "core/config/game_config_model.h"
#include "core/config/game_data_model.h"
#include "core/config/game_data_model.h"
#include "core/config/game_version_model.h"
#include "core/files/generic_save_load.h"
#include "platform/debug.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;
using platform::LogCapture;

// Longer than sixteen bytes, so the cipher key is only its first sixteen, the same bytes that the
// -K option of the openssl command below spells in hex.
const char* kPassword = "plumcidertoastbymintgardenqzx";

// The helpers use plain streams and directory listings instead of FileUtilities, so a check does
// not depend on the code it tests, and Write can change a file that FileUtilities refuses to save.
class FileUtilitiesTest : public testing::WorldTest {
 protected:
  std::string Path(const std::string& name) const { return (fs::path(dataDir()) / name).string(); }
  // A file that cannot be opened gives empty text here, so only a comparison with non-empty text
  // also proves that the file exists.
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Overwrites in place and creates no folders, so the parent must exist. The stream is a
  // temporary and closes at the end of the statement, which flushes the bytes before the test goes
  // on.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  // Names in the data directory other than the given ones (temporary files left over).
  std::vector<std::string> Leftovers(const std::vector<std::string>& expected, const std::string& folder = "") const {
    std::vector<std::string> found;
    // Looks at one level only: a subfolder is reported by its own name, and files inside it are
    // seen only when it is passed as the folder.
    for (const auto& entry : fs::directory_iterator(fs::path(dataDir()) / folder)) {
      const std::string name = entry.path().filename().string();
      if (std::find(expected.begin(), expected.end(), name) == expected.end()) found.push_back(name);
    }
    return found;
  }
};

TEST_F(FileUtilitiesTest, PathsAreRelativeToTheDataDirectoryUnlessAbsolute) {
  EXPECT_EQ(FileUtilities::GetWritablePath("userdata"), dataDir() + "/userdata");
  // The save creates the missing folders sub and dir, and returns the full path it wrote to.
  EXPECT_EQ(FileUtilities::SaveFile(std::string_view("abc"), "sub/dir/file.bin"), dataDir() + "/sub/dir/file.bin");
  EXPECT_EQ(Read("sub/dir/file.bin"), "abc");
  EXPECT_TRUE(FileUtilities::IsFileExist("sub/dir/file.bin"));
  // The flag true marks the name as a full path; the loop below shows that an absolute name
  // without it is refused.
  EXPECT_TRUE(FileUtilities::IsFileExist(Path("sub/dir/file.bin"), true));
  EXPECT_FALSE(FileUtilities::IsFileExist("sub/dir"));  // a folder is no file
  const auto loaded = FileUtilities::LoadFile(Path("sub/dir/file.bin"), true);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(std::string(loaded->begin(), loaded->end()), "abc");

  EXPECT_FALSE(FileUtilities::SaveFile(std::string_view("x"), "").has_value());
  EXPECT_FALSE(FileUtilities::LoadFile("").has_value());
  EXPECT_FALSE(FileUtilities::LoadFile("missing").has_value());

  // Relative names never leave the data directory.
  LogCapture log;
  // The second name starts inside the data directory and leaves it only once resolved: into sub,
  // back out, then up to the parent. Looking for a leading ".." would miss it.
  for (const char* outside : {"../escaped", "sub/../../escaped", "/tmp/escaped-absolute"}) {
    EXPECT_FALSE(FileUtilities::SaveFile(std::string_view("x"), outside).has_value()) << outside;
    EXPECT_FALSE(FileUtilities::IsFileExist(outside)) << outside;
  }
  // Both relative names would have ended up at this path.
  EXPECT_FALSE(fs::exists(fs::path(dataDir()).parent_path() / "escaped"));
  EXPECT_FALSE(fs::exists("/tmp/escaped-absolute"));
  EXPECT_TRUE(log.ContainsSubstring("Refusing a file name outside the data directory: ../escaped"));

  FileUtilities::DeleteFile("sub/dir/file.bin");
  EXPECT_FALSE(FileUtilities::IsFileExist("sub/dir/file.bin"));
  FileUtilities::DeleteFile("sub/dir/file.bin");  // nothing to delete: nothing happens
}

TEST_F(FileUtilitiesTest, EncryptedFileIsExactlyWhatTheStandardToolMakesAndReads) {
  // printf '%s' '{"numStart":3}' | openssl enc -aes-128-cbc -base64 -A
  //   -K 706c756d6369646572746f6173746279 -iv 706c756d6369646572746f6173746279
  const std::string fromOpenssl = "BXbxPa+w7Utp3JEo0N94Pw==";
  GameDataModel data;
  data.numStart = 3;
  // The JSON is 14 bytes, padded to one 16-byte block, which makes 24 Base64 characters. One extra
  // space in the JSON would already change the stored text.
  ASSERT_TRUE(FileUtilities::SerializeObjectToFile(&data, "42364237648965435", kPassword).has_value());
  EXPECT_EQ(Read("42364237648965435"), fromOpenssl);  // no header, no newline

  Write("made-by-openssl", fromOpenssl);
  ReadStatus status{};
  const auto back = FileUtilities::DeserializeObjectFromFile<GameDataModel>("made-by-openssl", kPassword, false, &status);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(status, ReadStatus::Read);
  EXPECT_EQ(back->numStart, 3);
}

TEST_F(FileUtilitiesTest, RecordsRoundTripAndWrongPasswordsReadAsAbsent) {
  GameConfigModel config;
  config.configVersion = 999;
  config.freeSongId = "twinkle";
  const std::string full = Path("34658328956");
  ASSERT_EQ(FileUtilities::SerializeObjectToFile(&config, full, kPassword, true), full);

  const auto same = FileUtilities::DeserializeObjectFromFile<GameConfigModel>(full, kPassword, true);
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(*same, config);

  // Keeps the cipher text as it is on disk, to compare after the failed read.
  const std::string stored = Read("34658328956");
  LogCapture log;
  ReadStatus status{};
  // Key and IV are derived from the password alone, so this wrong password gives the same outcome
  // on every run.
  EXPECT_EQ(FileUtilities::DeserializeObjectFromFile<GameConfigModel>(full, "another", true, &status), nullptr);
  EXPECT_EQ(status, ReadStatus::NotDecrypted);
  EXPECT_TRUE(log.Contains("Can't decrypt file " + full));
  EXPECT_EQ(Read("34658328956"), stored);  // a failed read never rewrites the file

  log.Clear();
  EXPECT_EQ(FileUtilities::DeserializeObjectFromFile<GameConfigModel>("nothing-here", kPassword, false, &status),
            nullptr);
  EXPECT_EQ(status, ReadStatus::Missing);
  // This message carries the name as the caller passed it, while the save errors checked further
  // down carry the full path.
  EXPECT_TRUE(log.Contains("nothing-here not exist, returning null"));
}

TEST_F(FileUtilitiesTest, AbsentRecordLeavesTheFileUntouched) {
  Write("54320958_20170630", "previous");
  // The pointer is null but typed, so the call still says which kind of record is absent. The
  // empty shared_ptr below covers the other way to pass a record.
  const GameVersionModel* none = nullptr;
  EXPECT_FALSE(FileUtilities::SerializeObjectToFile(none, "54320958_20170630", kPassword).has_value());
  EXPECT_FALSE(FileUtilities::SerializeObjectToFile(std::shared_ptr<GameVersionModel>(), "54320958_20170630", "")
                   .has_value());
  EXPECT_EQ(Read("54320958_20170630"), "previous");
}

TEST_F(FileUtilitiesTest, EmptyPasswordStoresPlainCompactJson) {
  GameVersionModel versions{1, 2, 3, 4, 5};
  ASSERT_TRUE(FileUtilities::SerializeObjectToFile(&versions, "versions", "").has_value());
  // The values were given in the order config, store, achievement, localization, configLevel, but
  // the keys come out sorted by name. Five different numbers reveal any two members that get
  // swapped.
  EXPECT_EQ(Read("versions"), R"({"achievement":3,"config":1,"configLevel":5,"localization":4,"store":2})");
  const auto back = FileUtilities::DeserializeObjectFromFile<GameVersionModel>("versions", "");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(*back, versions);
}

TEST_F(FileUtilitiesTest, DamagedRecordsAreReportedAsSuch) {
  LogCapture log;
  ReadStatus status{};
  FileUtilities::SaveFileWithPassword("{\"numStart\":", "cut", kPassword);
  // Decryption succeeds here and the JSON ends too early, so the status is NotParsed and not
  // NotDecrypted.
  EXPECT_EQ(FileUtilities::DeserializeObjectFromFile<GameDataModel>("cut", kPassword, false, &status), nullptr);
  EXPECT_EQ(status, ReadStatus::NotParsed);
  EXPECT_TRUE(log.Contains("Failed to de-serialize object for file cut"));

  // Only some members unfit: the record does not read whole, so none comes back,
  // and the file is kept from being written over until it is moved aside.
  log.Clear();
  FileUtilities::SaveFileWithPassword(R"({"config":"x","store":8})", "partly", kPassword);
  // config holds text where a number belongs, while store would fit. Returning the record with
  // store 8 and a default config would let a later save lose the original value.
  EXPECT_EQ(FileUtilities::DeserializeObjectFromFile<GameVersionModel>("partly", kPassword, false, &status), nullptr);
  EXPECT_EQ(status, ReadStatus::PartlyParsed);
  EXPECT_TRUE(log.Contains("Failed to de-serialize object for file partly"));
  EXPECT_FALSE(FileUtilities::SaveFileWithPassword("{}", "partly", kPassword).has_value());

  // A file that does not decrypt can be moved aside before defaults replace it.
  Write("userdata", "garbage that is not cipher text");
  // The spaces alone keep this text from being Base64, so it fails before any key is tried.
  EXPECT_FALSE(FileUtilities::LoadFileWithPassword("userdata", kPassword, false, &status).has_value());
  EXPECT_EQ(status, ReadStatus::NotDecrypted);
  const auto moved = FileUtilities::MoveAside("userdata");
  ASSERT_TRUE(moved.has_value());
  // Finding the prefix at position 0 is a starts-with test; what follows the dash is left open,
  // and the returned path is used to find the file.
  EXPECT_EQ(moved->rfind(dataDir() + "/userdata.unreadable-", 0), 0u);
  EXPECT_FALSE(FileUtilities::IsFileExist("userdata"));
  std::ifstream in(*moved);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage that is not cipher text");
  // The first call already moved the file, so there is nothing left to move and no path to return.
  EXPECT_FALSE(FileUtilities::MoveAside("userdata").has_value());
}

TEST_F(FileUtilitiesTest, TextWithPassword) {
  ReadStatus status{};
  EXPECT_FALSE(FileUtilities::LoadFileWithPassword("missing", kPassword, false, &status).has_value());
  EXPECT_EQ(status, ReadStatus::Missing);

  Write("raw", "raw text");
  // An empty password means no decryption: the bytes come back as they are.
  EXPECT_EQ(FileUtilities::LoadFileWithPassword("raw", ""), "raw text");

  FileUtilities::SaveFileWithPassword("h\xC3\xA9llo", "enc", "vex5168");
  // Shows that the stored bytes really are encrypted; the round trip on the next line would also
  // pass if both directions did nothing.
  EXPECT_NE(Read("enc"), "h\xC3\xA9llo");
  EXPECT_EQ(FileUtilities::LoadFileWithPassword("enc", "vex5168"), "h\xC3\xA9llo");

  // A file that decrypts to nothing holds no content: absent, reported as not decrypted.
  FileUtilities::SaveFileWithPassword("", "empty", "vex5168");
  EXPECT_FALSE(FileUtilities::LoadFileWithPassword("empty", "vex5168", false, &status).has_value());
  EXPECT_EQ(status, ReadStatus::NotDecrypted);
  LogCapture log;
  EXPECT_EQ(FileUtilities::DeserializeObjectFromFile<GameDataModel>("empty", "vex5168"), nullptr);
  EXPECT_TRUE(log.Contains("Can't decrypt file empty"));
}

TEST_F(FileUtilitiesTest, KeyedTextEncoding) {
  const std::string encoded = FileUtilities::EncodeData("{\"numStart\":4}");
  // EncodeData takes no password from the caller: it uses a fixed one, the same that
  // GenericSaveLoad files are checked against below.
  EXPECT_EQ(encoded, Encryption::Encrypt(std::string_view("{\"numStart\":4}"), "kelo_vrb"));
  EXPECT_EQ(FileUtilities::DecodeData(encoded), "{\"numStart\":4}");
  EXPECT_EQ(FileUtilities::DecodeData("{\"numStart\":4}"), "{\"numStart\":4}");  // not Base64: unchanged
  // Eight Base64 characters decode to six bytes, which is not a multiple of the 16-byte block, so
  // the input is handed back unchanged.
  EXPECT_EQ(FileUtilities::DecodeData("Zm9vYmFy"), "Zm9vYmFy");                // Base64, no cipher text
}

TEST_F(FileUtilitiesTest, GenericSaveLoadReadsEncodedAndPlainFiles) {
  LogCapture log;
  ReadStatus status{};
  // Unlike DeserializeObjectFromFile, which gives null for a missing file, this returns a default
  // object. The status is then the only way for the caller to tell a new record from a stored one.
  const auto fresh = GenericSaveLoad::LoadObjectFromFile<GameDataModel>("gamedata", &status);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->numStart, 0);
  EXPECT_EQ(status, ReadStatus::Missing);
  EXPECT_TRUE(log.Contains("GameDataModel not exist, create default"));

  GameDataModel data{7};
  ASSERT_EQ(GenericSaveLoad::SaveObjectToFile(&data, "gamedata"), Path("gamedata"));
  EXPECT_EQ(Read("gamedata"), Encryption::Encrypt(std::string_view(R"({"numStart":7})"), "kelo_vrb"));
  EXPECT_EQ(GenericSaveLoad::LoadObjectFromFile<GameDataModel>("gamedata")->numStart, 7);

  Write("plain", R"({"numStart":9})");
  // Plain JSON loads as well, in line with DecodeData, which returns text it cannot decode
  // unchanged.
  EXPECT_EQ(GenericSaveLoad::LoadObjectFromFile<GameDataModel>("plain")->numStart, 9);

  log.Clear();
  Write("broken", "not json");
  // A damaged file gives null and not a default object, so it cannot be taken for a first start.
  EXPECT_EQ(GenericSaveLoad::LoadObjectFromFile<GameDataModel>("broken", &status), nullptr);
  EXPECT_EQ(status, ReadStatus::NotParsed);
  EXPECT_TRUE(log.Contains("Failed to de-serialize object for file broken"));

  const GameDataModel* none = nullptr;
  // Saving nothing must not clear the file: the load after it still finds the 7 stored earlier.
  EXPECT_FALSE(GenericSaveLoad::SaveObjectToFile(none, "gamedata").has_value());
  EXPECT_EQ(GenericSaveLoad::LoadObjectFromFile<GameDataModel>("gamedata")->numStart, 7);
}

TEST_F(FileUtilitiesTest, WriteIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  fs::create_directories(Path("locked"));
  Write("locked/userdata", "old content");
  ::chmod(Path("locked").c_str(), 0555);
  LogCapture log;
  // The file itself is still writable, so writing in place would succeed. The save fails because
  // mode 0555 stops it from creating a new file in the folder.
  const auto written = FileUtilities::SaveFile(std::string_view("new content"), "locked/userdata");
  ::chmod(Path("locked").c_str(), 0755);
  EXPECT_FALSE(written.has_value());
  EXPECT_EQ(Read("locked/userdata"), "old content");
  EXPECT_TRUE(log.ContainsSubstring("Cannot save file " + Path("locked/userdata")));
  EXPECT_TRUE(Leftovers({"userdata"}, "locked").empty());
}

TEST_F(FileUtilitiesTest, WriteThatRunsOutOfSpaceFailsAndKeepsTheOldFile) {
  // A file-size limit makes write() fail part-way, as a full disk does; it holds for root too.
  const std::string old(4096, 'o');
  // Written before the limit is lowered, since its 4096 bytes are themselves over the 1024 allowed
  // later.
  Write("userdata", old);
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process; once it is ignored, write() returns an error
  // instead.
  auto* previousHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit goes down. The hard limit stays, so an ordinary user can raise the soft
  // one again afterwards.
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  LogCapture log;
  // Of the 8192 bytes only 1024 fit. The results are kept and checked after the limit is restored,
  // because it applies to every file the process writes, including test output sent to a file.
  const auto written = FileUtilities::SaveFile(std::string(8192, 'n'), "userdata");
  std::string error;
  // Called directly as well because it hands back the error text, where SaveFile returns no value
  // and logs the reason.
  const bool atomicWritten = AtomicFile::Write(Path("userdata"), std::string(8192, 'n'), error);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written.has_value());
  EXPECT_FALSE(atomicWritten);
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
  EXPECT_EQ(Read("userdata"), old);
  EXPECT_TRUE(log.ContainsSubstring("Cannot save file " + Path("userdata")));
  EXPECT_TRUE(Leftovers({"userdata"}).empty());  // no temporary file stays behind
}

TEST_F(FileUtilitiesTest, SuccessfulWriteReplacesTheFileAndLeavesNoTemporaryFiles) {
  // The old content is far longer than the new two bytes, so any part of it left behind would show
  // in the comparison.
  Write("userdata", std::string(10000, 'o'));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(FileUtilities::SaveFile("v" + std::to_string(i), "userdata").has_value());
  EXPECT_EQ(Read("userdata"), "v2");
  EXPECT_TRUE(Leftovers({"userdata"}).empty());
}

// Missing and unreadable are told apart: only "no such file" is missing. A file
// that could not be read is not written over until a read of it succeeds.
TEST_F(FileUtilitiesTest, AFileThatCannotBeReadIsNotMissingAndIsNotWrittenOver) {
  // Starts as Read, a value the call must not leave, so Missing is known to come from LoadFile.
  ReadStatus status = ReadStatus::Read;
  EXPECT_FALSE(FileUtilities::LoadFile("absent", false, &status));
  EXPECT_EQ(status, ReadStatus::Missing);

  // A directory cannot be read as a file even by root, so this case needs no skip, unlike the
  // permission test below.
  fs::create_directory(Path("record"));  // there, but no file that can be read
  LogCapture log;
  EXPECT_FALSE(FileUtilities::LoadFile("record", false, &status));
  EXPECT_EQ(status, ReadStatus::Unreadable);
  EXPECT_TRUE(log.ContainsSubstring("Cannot read file " + Path("record")));
  // The password and record layers pass Unreadable on as it is, instead of turning it into
  // NotDecrypted or NotParsed.
  EXPECT_FALSE(FileUtilities::LoadFileWithPassword("record", kPassword, false, &status));
  EXPECT_EQ(status, ReadStatus::Unreadable);
  EXPECT_FALSE(FileUtilities::DeserializeObjectFromFile<GameDataModel>("record", kPassword, false, &status));
  EXPECT_EQ(status, ReadStatus::Unreadable);
  EXPECT_FALSE(FileUtilities::SaveFile(std::string_view("new"), "record"));
  EXPECT_TRUE(fs::is_directory(Path("record")));

  // Readable again (here: replaced from outside): read once, then writable.
  fs::remove(Path("record"));
  Write("record", "old");
  // The guard belongs to the path, not to the file that was there: a readable file now has the
  // name, yet the save is refused until a read succeeds.
  EXPECT_FALSE(FileUtilities::SaveFile(std::string_view("new"), "record"));
  EXPECT_EQ(Read("record"), "old");
  ASSERT_TRUE(FileUtilities::LoadFile("record", false, &status));
  EXPECT_EQ(status, ReadStatus::Read);
  EXPECT_TRUE(FileUtilities::SaveFile(std::string_view("new"), "record"));
  EXPECT_EQ(Read("record"), "new");

  // Moving a file aside lifts the guard too: the new file is another one.
  fs::remove(Path("record"));
  fs::create_directory(Path("record"));
  // Sets the guard again, since the successful read above had lifted it.
  EXPECT_FALSE(FileUtilities::LoadFile("record"));
  ASSERT_TRUE(FileUtilities::MoveAside("record"));
  EXPECT_TRUE(FileUtilities::SaveFile(std::string_view("fresh"), "record"));
}

TEST_F(FileUtilitiesTest, AFileWithoutReadPermissionIsUnreadable) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold back root";
  Write("locked", "kept");
  fs::permissions(Path("locked"), fs::perms::none);
  ReadStatus status = ReadStatus::Read;
  EXPECT_FALSE(FileUtilities::LoadFile("locked", false, &status));
  EXPECT_EQ(status, ReadStatus::Unreadable);
  // Replacing a file takes rights on its folder, not on the file, so the missing permissions alone
  // need not stop this save; the failed read before it does.
  EXPECT_FALSE(FileUtilities::SaveFile(std::string_view("new"), "locked"));
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_write);
  // Needs the permissions restored first, or the helper would read empty text.
  EXPECT_EQ(Read("locked"), "kept");
}

// Without the deployment settings the data password is empty: records would be
// stored as plain text. Nothing is written, and the error names the file.
TEST_F(FileUtilitiesTest, NothingIsWrittenWithoutLoadedDeploymentSettings) {
  DeploymentSettings unloaded;
  // A password alone does not make the settings count as loaded: saves are still refused with this
  // one filled in.
  unloaded.dataPassword = kPassword;
  DeploymentSettings::Set(unloaded);
  LogCapture log;
  GameDataModel record;
  // Record, raw bytes and encrypted text are each tried, so no way of saving gets past the check.
  EXPECT_FALSE(FileUtilities::SerializeObjectToFile(&record, "counter", ""));
  EXPECT_FALSE(FileUtilities::SaveFile(std::string_view("bytes"), "raw"));
  EXPECT_FALSE(FileUtilities::SaveFileWithPassword("text", "text", kPassword));
  // With no expected names every entry counts as left over, so this also rules out temporary
  // files.
  EXPECT_TRUE(Leftovers({}).empty());
  EXPECT_TRUE(log.ContainsSubstring("Cannot save file " + Path("raw") +
                                    ": the deployment settings settings/deployment.json are not loaded"));
  // Set replaced the settings shared by the whole process, so they are loaded again here; the save
  // that follows shows that the refusal does not outlast its cause.
  DeploymentSettings::Reload();
  EXPECT_TRUE(FileUtilities::SaveFile(std::string_view("bytes"), "raw"));
}

}  // namespace
}  // namespace tilefall
