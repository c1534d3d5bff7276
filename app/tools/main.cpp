// tilefall-tools: content and support commands. Results go to standard output
// (JSON, or the bytes a command makes); a failure is one line on standard error.
#include <exception>
#include <map>
#include <string>

#include "cli/command_line.h"
#include "platform/debug.h"
#include "tools/commands.h"

int main(int argc, char** argv) {
  using namespace tilefall;
  // Each subcommand reports its own failure once; log lines of the code it calls
  // would only repeat it.
  Debug::SetConsoleEnabled(false);

  cli::CommandLine commandLine("tilefall-tools",
                               "Tilefall's tools for content authors and support: inspect and convert content, "
                               "encrypt and decrypt local files, simulate runs.");
  CLI::App& app = commandLine.app();
  app.require_subcommand(0, 1);
  const std::string exitStatus =
      "Exit status: 0 done, 1 the work failed (one line on standard error), 2 a wrong command line.";
  std::map<const CLI::App*, tools::CommandRun> runs;
  for (const auto& command : tools::Commands()) {
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    runs[sub] = command.define(*sub);
    const std::string& own = sub->get_footer();
    sub->footer(own.empty() ? exitStatus : own + "\n" + exitStatus);
  }
  app.footer("Run 'tilefall-tools COMMAND --help' for the options of a command.\n" + exitStatus);

  if (auto exitCode = commandLine.Parse(argc, argv)) return *exitCode;
  if (app.get_subcommands().empty()) return commandLine.UsageError("a command is required");
  const CLI::App* chosen = app.get_subcommands().front();
  try {
    return runs.at(chosen)();
  } catch (const std::exception& error) {
    return tools::Fail(chosen->get_name(), error.what());
  }
}
