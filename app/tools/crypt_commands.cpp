// tilefall-tools encrypt / decrypt: the encrypted or decrypted form of a local
// file, in exactly the on-disk format of the game's files, on standard output.
// The password comes from --password-file, --password, or else the deployment
// settings of the packed content: the password the game uses for its files.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "core/config/deployment_settings.h"
#include "core/files/encryption.h"
#include "platform/application.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

struct CryptArgs {
  std::string file;
  std::string password;
  std::string passwordFile;
  std::string assetsDir = "assets";
};

// The password to use, or nothing after reporting why there is none.
std::optional<std::string> ResolvePassword(const char* command, const CryptArgs& args, CLI::App& app) {
  // The count tells an explicit empty --password from a missing one. Testing the string for
  // emptiness would send the explicit empty one on to the deployment settings.
  if (app.count("--password")) return args.password;  // empty: a plain file, as the game stores it
  if (!args.passwordFile.empty()) {
    auto text = ReadInputFile(args.passwordFile);
    if (!text) {
      Fail(command, "cannot read the password file " + args.passwordFile);
      return std::nullopt;
    }
    // The password is the first line, without its line break.
    std::string password = text->substr(0, text->find('\n'));
    // A file with Windows line ends holds "abc\r\n"; the cut at the line feed leaves "abc\r", and
    // this drops the carriage return. Without any line feed, find gives npos and the whole text is
    // taken.
    if (!password.empty() && password.back() == '\r') password.pop_back();
    // An empty first line is an error here, unlike an empty --password, so a blank file does not
    // silently turn encryption into a plain copy.
    if (password.empty()) {
      Fail(command, "the password file " + args.passwordFile + " holds no password on its first line");
      return std::nullopt;
    }
    return password;
  }
  // The assets path has to be set before Reload, so that the settings come from the folder the
  // message below names.
  platform::Application::SetAssetsPath(args.assetsDir);
  DeploymentSettings::Reload();
  const DeploymentSettings& settings = DeploymentSettings::Instance();
  const std::string where = args.assetsDir + "/" + DeploymentSettings::kResourceName;
  if (!settings.loaded || settings.dataPassword.empty()) {
    Fail(command, "no password given and the deployment settings " + where +
                      (settings.loaded ? " hold no dataPassword" : " cannot be read") +
                      ": give --password-file FILE or --assets DIR");
    return std::nullopt;
  }
  return settings.dataPassword;
}

// The flush is part of the check: fwrite may only fill the buffer, and a full disk or closed pipe
// then shows up when the buffer is drained. Sizes are counted in bytes, so content with zero bytes
// is written whole.
bool WriteOut(const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

// Holds the complete result in memory before writing, so a wrong password or an unreadable file
// leaves standard output empty. The input is read before the password is resolved, and its failure
// is therefore the one reported when both are at fault.
int Run(const char* command, const CryptArgs& args, CLI::App& app, bool encrypt) {
  const auto content = ReadInputFile(args.file);
  if (!content) return Fail(command, "cannot read " + args.file);
  const auto password = ResolvePassword(command, args, app);
  // ResolvePassword has already printed the reason; calling Fail here would add a second line.
  if (!password) return cli::kExitFailure;
  std::string out;
  // An empty password means the same in both directions: the bytes go out as they came in.
  if (password->empty()) {
    out = *content;
  } else if (encrypt) {
    out = Encryption::Encrypt(std::string_view(*content), *password);
  } else {
    std::string error;
    auto plain = Encryption::TryDecrypt(*content, *password, &error);
    if (!plain) return Fail(command, args.file + " does not decrypt with this password: " + error);
    out = std::move(*plain);
  }
  if (!WriteOut(out)) return Fail(command, "cannot write to standard output");
  return 0;
}

// The direction is a template parameter because ToolCommand::define is a plain function pointer,
// which a capturing lambda cannot become. Each instantiation is a function of its own with the
// required signature.
template <bool kEncrypt>
CommandRun Define(CLI::App& command) {
  const char* name = kEncrypt ? "encrypt" : "decrypt";
  auto args = std::make_shared<CryptArgs>();
  command.add_option("FILE", args->file, kEncrypt ? "The plain file" : "The encrypted game file")
      ->type_name("")
      ->required();
  auto* passwordFile =
      command.add_option("--password-file", args->passwordFile, "Read the password from the first line of FILE")
          ->type_name("FILE")
          ->check(cli::NonEmpty());
  command
      .add_option("--password", args->password,
                  "The password itself. Visible to other users of this machine (process list, shell history): "
                  "prefer --password-file. An empty password passes the file through unchanged")
      ->type_name("PASSWORD")
      ->excludes(passwordFile);
  // This description replaces the general one set by AddAssetsOption, since the folder matters
  // here only as the last source of a password.
  AddAssetsOption(command, args->assetsDir)
      ->description(
          "Packed content whose deployment settings hold the game's password, used when neither --password nor "
          "--password-file is given (default: ./assets)");
  command.footer("Without --password or --password-file the password is the deployment settings' dataPassword.");
  // The subcommand is captured by reference because ResolvePassword asks it, after parsing,
  // whether --password was given. It must outlive the returned function; main keeps the parser
  // alive until the run ends.
  return [args, name, &command] { return Run(name, *args, command, kEncrypt); };
}

const ToolCommandRegistration kEncrypt{
    {"encrypt", "Print a file encrypted as the game stores its files", Define<true>}};
const ToolCommandRegistration kDecrypt{
    {"decrypt", "Print the decrypted content of an encrypted game file", Define<false>}};

}  // namespace
}  // namespace tilefall::tools
