#pragma once
// What the command lines of both executables share: a CLI11 application with
// --help and --version, strictly read whole numbers, and one ending for a parse:
// --help and --version print on standard output and exit 0; a usage error prints
// the reason and the usage line on standard error and exits 2.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tilefall::cli {

inline constexpr int kExitFailure = 1;  // the work itself failed
inline constexpr int kExitUsage = 2;    // the command line is wrong

// "tilefall 0.1.0 (commit 53bd9c4)".
std::string VersionText(std::string_view program);

// The one message of a failed run, "program: message" on standard error; returns
// kExitFailure so a caller can `return ReportFailure(...)`.
int ReportFailure(std::string_view program, std::string_view message);

class CommandLine {
 public:
  CommandLine(const std::string& program, const std::string& description);

  CLI::App& app() { return app_; }

  // Nothing when the program should go on with its work; else the exit code to end with.
  std::optional<int> Parse(int argc, char** argv);
  // A mistake found after parsing, reported like a parse error; returns kExitUsage.
  int UsageError(const std::string& message);

 private:
  void PrintUsageError(const std::string& message);

  std::shared_ptr<CLI::Formatter> formatter_;
  CLI::App app_;
};

// Decimal digits with an optional leading '-', nothing around them, within [min, max].
// (CLI11's own conversion takes hexadecimal and saturates on overflow.)
bool ParseWholeNumber(std::string_view text, int64_t min, int64_t max, int64_t& out);

// Refuses an empty value ("--data-dir ''"): a usage error.
const CLI::Validator& NonEmpty();

// An option holding one whole number in [min, max]; anything else is a usage error.
template <typename Int>
CLI::Option* AddWholeNumber(CLI::App& app, const std::string& name, Int& target, int64_t min, int64_t max,
                            const std::string& help) {
  auto* option = app.add_option(
      name,
      [&target, name, min, max](const CLI::results_t& results) {
        int64_t value = 0;
        const std::string& text = results.empty() ? std::string() : results.front();
        if (results.size() != 1 || !ParseWholeNumber(text, min, max, value))
          throw CLI::ValidationError(
              name, "'" + text + "' is not a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        target = static_cast<Int>(value);
        return true;
      },
      help);
  option->type_name("N")->expected(1);
  return option;
}

}  // namespace tilefall::cli
