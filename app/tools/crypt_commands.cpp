// tilefall-tools encrypt / decrypt: the encrypted or decrypted form of a local
// file, in exactly the on-disk format of the game's files, on standard output.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/encryption.h"
#include "platform/debug.h"
#include "platform/resources.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

struct CryptArgs {
  std::string password;
  std::string file;
  bool hasPassword = false;
};

bool ParseArgs(const char* command, int argc, char** argv, CryptArgs& args) {
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--password") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tilefall-tools %s: missing value after --password\n", command);
        return false;
      }
      args.password = argv[++i];
      args.hasPassword = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      std::fprintf(stderr, "tilefall-tools %s: unknown argument %s\n", command, argv[i]);
      return false;
    } else if (args.file.empty()) {
      args.file = argv[i];
    } else {
      std::fprintf(stderr, "tilefall-tools %s: more than one file given\n", command);
      return false;
    }
  }
  if (!args.hasPassword || args.file.empty()) {
    std::fprintf(stderr, "usage: tilefall-tools %s --password P FILE\n", command);
    return false;
  }
  return true;
}

bool WriteOut(const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

int Run(const char* command, int argc, char** argv, bool encrypt) {
  CryptArgs args;
  if (!ParseArgs(command, argc, argv, args)) return 1;
  Debug::SetConsoleEnabled(false);  // the command reports on standard error itself
  std::error_code ec;
  const auto content = std::filesystem::is_regular_file(args.file, ec) ? platform::ReadWholeFile(args.file)
                                                                        : std::nullopt;
  if (!content) {
    std::fprintf(stderr, "tilefall-tools %s: cannot read %s\n", command, args.file.c_str());
    return 1;
  }
  // An empty password means a plain file, as the game stores it.
  std::string out;
  if (args.password.empty()) {
    out = *content;
  } else if (encrypt) {
    out = Encryption::Encrypt(std::string_view(*content), args.password);
  } else {
    std::string error;
    auto plain = Encryption::TryDecrypt(*content, args.password, &error);
    if (!plain) {
      std::fprintf(stderr, "tilefall-tools %s: %s does not decrypt with this password: %s\n", command,
                   args.file.c_str(), error.c_str());
      return 1;
    }
    out = std::move(*plain);
  }
  if (!WriteOut(out)) {
    std::fprintf(stderr, "tilefall-tools %s: cannot write to standard output\n", command);
    return 1;
  }
  return 0;
}

int RunEncrypt(int argc, char** argv) { return Run("encrypt", argc, argv, true); }
int RunDecrypt(int argc, char** argv) { return Run("decrypt", argc, argv, false); }

const ToolCommandRegistration kEncrypt{
    {"encrypt", "--password P FILE: print FILE encrypted as the game stores its files", RunEncrypt}};
const ToolCommandRegistration kDecrypt{
    {"decrypt", "--password P FILE: print the decrypted content of an encrypted game file", RunDecrypt}};

}  // namespace
}  // namespace tilefall::tools
