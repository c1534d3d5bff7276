// Runs the built support tool: tilefall-tools encrypt / decrypt.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/files/file_utilities.h"
#include "core/config/game_data_model.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;

// The tool lands at the top of the build tree, above the test programs.
fs::path ToolPath() {
  std::error_code ec;
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path())
    if (fs::exists(dir / "tilefall-tools")) return dir / "tilefall-tools";
  return {};
}

struct RunResult {
  int exitCode = -1;
  std::string out, err;
};

class CryptCommandsTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    tool_ = ToolPath();
    if (tool_.empty()) GTEST_SKIP() << "tilefall-tools is not built";
  }
  std::string Path(const std::string& name) const { return (fs::path(dataDir()) / name).string(); }
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Arguments are fixed test strings without quotes.
  RunResult Run(const std::string& args) const {
    const std::string errFile = Path("stderr.txt");
    const std::string command = "'" + tool_.string() + "' " + args + " 2>'" + errFile + "'";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadAll(errFile);
    return result;
  }
  fs::path tool_;
};

TEST_F(CryptCommandsTest, EncryptAndDecryptUseTheGamesOnDiskFormat) {
  GameDataModel data{3};
  ASSERT_TRUE(FileUtilities::SerializeObjectToFile(&data, "42364237648965435", "plumcidertoastbymintgardenqzx"));
  std::ofstream(Path("plain.json"), std::ios::binary) << R"({"numStart":3})";

  const auto encrypted = Run("encrypt --password plumcidertoastbymintgardenqzx '" + Path("plain.json") + "'");
  EXPECT_EQ(encrypted.exitCode, 0) << encrypted.err;
  EXPECT_EQ(encrypted.out, "BXbxPa+w7Utp3JEo0N94Pw==");  // as openssl makes it
  EXPECT_EQ(encrypted.out, ReadAll(Path("42364237648965435")));

  const auto decrypted = Run("decrypt --password plumcidertoastbymintgardenqzx '" + Path("42364237648965435") + "'");
  EXPECT_EQ(decrypted.exitCode, 0) << decrypted.err;
  EXPECT_EQ(decrypted.out, R"({"numStart":3})");

  // What the tool encrypts, the game reads.
  std::ofstream(Path("edited"), std::ios::binary) << Run("encrypt --password pw '" + Path("plain.json") + "'").out;
  const auto back = FileUtilities::DeserializeObjectFromFile<GameDataModel>("edited", "pw");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->numStart, 3);
}

TEST_F(CryptCommandsTest, FailuresExitWithOneAndSayWhy) {
  std::ofstream(Path("plain.json"), std::ios::binary) << R"({"numStart":3})";
  const auto notEncrypted = Run("decrypt --password pw '" + Path("plain.json") + "'");
  EXPECT_EQ(notEncrypted.exitCode, 1);
  EXPECT_EQ(notEncrypted.out, "");
  EXPECT_NE(notEncrypted.err.find("does not decrypt"), std::string::npos) << notEncrypted.err;

  const auto wrongPassword = Run("decrypt --password other '" + Path("plain.json") + "'");
  EXPECT_EQ(wrongPassword.exitCode, 1);

  const auto missing = Run("decrypt --password pw '" + Path("missing") + "'");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;

  const auto folder = Run("encrypt --password pw '" + dataDir() + "'");
  EXPECT_EQ(folder.exitCode, 1);
  EXPECT_NE(folder.err.find("cannot read"), std::string::npos) << folder.err;

  const auto noPassword = Run("encrypt '" + Path("plain.json") + "'");
  EXPECT_EQ(noPassword.exitCode, 1);
  EXPECT_NE(noPassword.err.find("usage: tilefall-tools encrypt --password P FILE"), std::string::npos);
}

}  // namespace
}  // namespace tilefall
