// Runs the built support tool: tilefall-tools encrypt / decrypt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/program_runner.h"
#include "core/config/game_data_model.h"
#include "core/files/file_utilities.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;

using testing::ProgramResult;

// Checks that the tool's encrypt and decrypt commands and the game's FileUtilities can read each
// other's files, and how the tool finds its password and reports failures. Both sides work in the
// fixture's data folder: the tool is given full paths from Path, while FileUtilities is given bare
// file names that lead to the same files. Each test writes its own input first, then runs the tool
// and compares its exit code and both streams.
class CryptCommandsTest : public testing::WorldTest {
 protected:
  std::string Path(const std::string& name) const { return (fs::path(dataDir()) / name).string(); }
  // Binary mode keeps the bytes as they are, so the comparison with the tool's output is exact. A
  // file that cannot be opened gives an empty string, not an error.
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static ProgramResult Run(const std::vector<std::string>& args, const testing::EnvironmentChanges& environment = {}) {
    return testing::RunProgram(TILEFALL_TOOLS_PATH, args, environment);
  }
};

TEST_F(CryptCommandsTest, EncryptAndDecryptUseTheGamesOnDiskFormat) {
  GameDataModel data{3};
  ASSERT_TRUE(FileUtilities::SerializeObjectToFile(&data, "42364237648965435", "plumcidertoastbymintgardenqzx"));
  // This text must equal what the game writes for numStart 3, byte for byte and without a line
  // break, or the two encrypted results would differ. The temporary stream closes at the end of
  // the statement, so the file is complete before the tool reads it.
  std::ofstream(Path("plain.json"), std::ios::binary) << R"({"numStart":3})";

  const auto encrypted = Run({"encrypt", "--password", "plumcidertoastbymintgardenqzx", Path("plain.json")});
  EXPECT_EQ(encrypted.exitCode, 0) << encrypted.err;
  EXPECT_EQ(encrypted.out, "BXbxPa+w7Utp3JEo0N94Pw==");  // as openssl makes it
  // The game and the tool encrypt separately and must still agree, so equal text and password have
  // to give equal output; a random salt would break this. It also shows that the tool adds no line
  // break.
  EXPECT_EQ(encrypted.out, ReadAll(Path("42364237648965435")));

  const auto decrypted = Run({"decrypt", "--password", "plumcidertoastbymintgardenqzx", Path("42364237648965435")});
  EXPECT_EQ(decrypted.exitCode, 0) << decrypted.err;
  EXPECT_EQ(decrypted.out, R"({"numStart":3})");

  // What the tool encrypts, the game reads.
  std::ofstream(Path("edited"), std::ios::binary) << Run({"encrypt", "--password", "pw", Path("plain.json")}).out;
  const auto back = FileUtilities::DeserializeObjectFromFile<GameDataModel>("edited", "pw");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->numStart, 3);
}

TEST_F(CryptCommandsTest, FailuresExitWithOneAndSayWhy) {
  std::ofstream(Path("plain.json"), std::ios::binary) << R"({"numStart":3})";
  const auto notEncrypted = Run({"decrypt", "--password", "pw", Path("plain.json")});
  EXPECT_EQ(notEncrypted.exitCode, 1);
  EXPECT_EQ(notEncrypted.out, "");
  EXPECT_NE(notEncrypted.err.find("does not decrypt"), std::string::npos) << notEncrypted.err;

  const auto wrongPassword = Run({"decrypt", "--password", "other", Path("plain.json")});
  EXPECT_EQ(wrongPassword.exitCode, 1);

  const auto missing = Run({"decrypt", "--password", "pw", Path("missing")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;

  // A folder exists, and on Linux opening one as a file stream can succeed, with the failure
  // coming at the first read. Checking just the opening would not be enough to get this message.
  const auto folder = Run({"encrypt", "--password", "pw", dataDir()});
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_NE(folder.err.find("cannot read"), std::string::npos) << folder.err;

  // One line on standard error, nothing on standard output.
  for (const auto& result : {notEncrypted, wrongPassword, missing, folder}) {
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

TEST_F(CryptCommandsTest, ThePasswordComesFromAFileOrElseTheDeploymentSettings) {
  std::ofstream(Path("plain.json"), std::ios::binary) << R"({"numStart":3})";
  // The reference result: every other way of supplying the same password has to produce this
  // output.
  const auto given = Run({"encrypt", "--password", "plumcidertoastbymintgardenqzx", Path("plain.json")});
  ASSERT_EQ(given.exitCode, 0) << given.err;

  // The first line of the file, without its line break (either kind).
  for (const char* content :
       {"plumcidertoastbymintgardenqzx\n", "plumcidertoastbymintgardenqzx\r\nmore", "plumcidertoastbymintgardenqzx"}) {
    // Opening the stream empties the file, so each pass leaves just its own content. In the second
    // one "more" must be ignored, and a "\r" left on the password would change the result.
    std::ofstream(Path("password.txt"), std::ios::binary) << content;
    const auto fromFile = Run({"encrypt", "--password-file", Path("password.txt"), Path("plain.json")});
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_EQ(fromFile.out, given.out) << content;
  }

  // Neither: the packed deployment settings' password, the one the game uses.
  const auto fromSettings = Run({"encrypt", Path("plain.json")});
  EXPECT_EQ(fromSettings.exitCode, 0) << fromSettings.err;
  // Holds as long as the packed settings carry the same password as this test; changing it there
  // means changing it here too.
  EXPECT_EQ(fromSettings.out, given.out);
  std::ofstream(Path("encrypted"), std::ios::binary) << fromSettings.out;
  // Decrypting falls back to the settings as well, so text encrypted without a password option can
  // be read back without one.
  const auto decrypted = Run({"decrypt", Path("encrypted")});
  EXPECT_EQ(decrypted.exitCode, 0) << decrypted.err;
  EXPECT_EQ(decrypted.out, R"({"numStart":3})");
}

TEST_F(CryptCommandsTest, WithoutAUsablePasswordItSaysWhereItLooked) {
  std::ofstream(Path("plain.json"), std::ios::binary) << R"({"numStart":3})";
  // The first line is empty and the second is not: the tool has to refuse the file and not move on
  // to the next line.
  std::ofstream(Path("blank.txt"), std::ios::binary) << "\nsecond line";
  // The folder exists but has no settings in it, so the fallback is reached and fails there.
  fs::create_directory(Path("no-assets"));
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"encrypt", "--password-file", Path("missing.txt"), Path("plain.json")}, "cannot read the password file"},
      {{"encrypt", "--password-file", Path("blank.txt"), Path("plain.json")}, "holds no password on its first line"},
      {{"decrypt", "--assets", Path("no-assets"), Path("plain.json")},
       "no password given and the deployment settings " + Path("no-assets") +
           "/settings/deployment.json cannot be read"},
  };
  for (const auto& c : cases) {
    const auto result = Run(c.args);
    // The code is 1 and not 2, because the command lines are well formed and it is the password
    // lookup that fails.
    EXPECT_EQ(result.exitCode, 1) << c.message;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

}  // namespace
}  // namespace tilefall
