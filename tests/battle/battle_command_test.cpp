// Runs the built support tool: tilefall-tools battle encode / decode.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tilefall {
namespace {
namespace fs = std::filesystem;

// Looks for the tool beside the test executable and then in up to three parent directories. For a
// test in /b/tests/x these are /b/tests/x, /b/tests, /b and /. If the link cannot be read the path
// is empty, the loop does not run and the result is empty as well.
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

class BattleCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tool_ = ToolPath();
    if (tool_.empty()) GTEST_SKIP() << "tilefall-tools is not built";
    // The process id keeps test processes running at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("tf-battle-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // After a skipped SetUp dir_ is still empty, and there is nothing to remove.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  static std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // `args` are fixed test words without quotes.
  RunResult Run(const std::string& args, const std::string& input) const {
    const fs::path in = dir_ / "stdin", err = dir_ / "stderr";
    // The temporary stream is closed at the end of this statement, so the input is fully written
    // before the command starts. A file is used because popen with "r" carries only the tool's
    // output.
    std::ofstream(in, std::ios::binary) << input;
    const std::string command = "'" + tool_.string() + "' battle " + args + " <'" + in.string() + "' 2>'" + err.string() + "'";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    // A status that is not a normal exit gives -1, the same value as a failed popen.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadAll(err);
    return result;
  }
  fs::path tool_, dir_;
};

TEST_F(BattleCommandTest, EncodesTextAndDecodesWireBytes) {
  const RunResult ping = Run("encode GeneralRequest", "rq_ping {}\n");
  EXPECT_EQ(ping.exitCode, 0) << ping.err;
  // 0x4A is 9 * 8 + 2, field 9 with a length, and the length is 0. The explicit size 2 is needed
  // because a plain literal would stop at the zero byte.
  EXPECT_EQ(ping.out, std::string("\x4A\x00", 2));

  const RunResult invite = Run("encode GeneralRequest", "rq_join_room_invite { level: 3 }\nis_master: true\n");
  ASSERT_EQ(invite.exitCode, 0) << invite.err;
  // Fields come out by number, not in the order of the text: 0x60 0x01 is field 12 set to true,
  // 0x7A 0x02 is field 15 with two bytes, and 0x28 0x03 is its inner field 5 with the value 3.
  EXPECT_EQ(invite.out, std::string("\x60\x01\x7A\x02\x28\x03", 6));

  const RunResult back = Run("decode GeneralRequest", invite.out);
  EXPECT_EQ(back.exitCode, 0) << back.err;
  EXPECT_EQ(back.out, "is_master: true\nrq_join_room_invite {\n  level: 3\n}\n");
}

TEST_F(BattleCommandTest, BadInputExitsWithTheParsersMessage) {
  const RunResult text = Run("encode DataChat", "type_chat: CHAT_SHOUT\n");
  EXPECT_EQ(text.exitCode, 1);
  EXPECT_EQ(text.out, "");
  EXPECT_NE(text.err.find("CHAT_SHOUT"), std::string::npos) << text.err;

  // Field 1 announces 9 bytes but only two follow. The literal is split because 'a' and 'b' are
  // hex digits and would otherwise be taken into the escape.
  const RunResult wire = Run("decode RESPONSELogin", "\x0A\x09" "ab");
  EXPECT_EQ(wire.exitCode, 1);
  EXPECT_NE(wire.err.find("truncated or malformed"), std::string::npos) << wire.err;

  EXPECT_EQ(Run("encode NoSuchMessage", "").exitCode, 1);
  // A wrong command line is a usage error: exit 2 with the usage line.
  EXPECT_EQ(Run("squash GeneralRequest", "").exitCode, 2);
  const RunResult noMessage = Run("encode", "");
  EXPECT_EQ(noMessage.exitCode, 2);
  EXPECT_NE(noMessage.err.find("Usage: tilefall-tools battle"), std::string::npos) << noMessage.err;
}

}  // namespace
}  // namespace tilefall
