/*
 * Runs a CLI11 parse and folds its outcome into an optional exit code, since CLI11 reports help,
 * version and mistakes by exceptions. Mistakes found during the parse and after it go through the
 * same printing method, so they read alike. The value checks that options attach are here as well.
 */
#include "cli/command_line.h"

#include <charconv>
#include <iostream>

#include "cli/build_info.h"

namespace tilefall::cli {

std::string VersionText(std::string_view program) {
  return std::string(program) + " " + kVersion + " (commit " + kCommit + ")";
}

int ReportFailure(std::string_view program, std::string_view message) {
  std::cerr << program << ": " << message << std::endl;
  return kExitFailure;
}

CommandLine::CommandLine(const std::string& program, const std::string& description)
    : formatter_(std::make_shared<CLI::Formatter>()), app_(description, program) {
  // Held here as well as in app_, because PrintUsageError calls make_usage on it directly.
  app_.formatter(formatter_);
  app_.set_help_flag("-h,--help", "Print this help and exit");
  app_.set_version_flag("--version", VersionText(program), "Print the version and the build's commit and exit");
}

std::optional<int> CommandLine::Parse(int argc, char** argv) {
  // The help and version exceptions derive from ParseError, so their handlers must come first or
  // both would end as usage errors.
  try {
    app_.parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::CallForHelp&) {
    // The help of the subcommand named on the command line, if any.
    std::cout << app_.help();
    return 0;
  } catch (const CLI::CallForVersion& version) {
    std::cout << version.what() << '\n';
    return 0;
  } catch (const CLI::ParseError& error) {
    PrintUsageError(error.what());
    return kExitUsage;
  }
}

int CommandLine::UsageError(const std::string& message) {
  PrintUsageError(message);
  return kExitUsage;
}

void CommandLine::PrintUsageError(const std::string& message) {
  // The usage line of the innermost subcommand that was named.
  const CLI::App* app = &app_;
  std::string name = app_.get_name();
  // Without arguments, get_subcommands() gives those named in the parse; with "pack" named under
  // "tool", name grows to "tool pack".
  for (auto subcommands = app->get_subcommands(); !subcommands.empty(); subcommands = app->get_subcommands()) {
    app = subcommands.front();
    name += " " + app->get_name();
  }
  std::cerr << app_.get_name() << ": " << message << '\n'
            << formatter_->make_usage(app, name) << "Run '" << name << " --help' for more information.\n";
}

const CLI::Validator& NonEmpty() {
  static const CLI::Validator validator(
      [](const std::string& value) {
        // CLI11 takes an empty result as acceptance and other text as the reason for refusal.
        return value.empty() ? std::string("wants a value, not an empty one") : std::string();
      },
      "");
  return validator;
}

bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& out) {
  if (text.empty() || text.front() == '+') return false;
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // "12x" fails because reading stops at the x, and a number too big for 64 bits sets error; out
  // is then left untouched.
  if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace tilefall::cli
