// tilefall-tools create-chart: a chart from a note list (seconds) at a given tempo.
#include <memory>
#include <string>

#include "cli/command_line.h"
#include "gameplay/create_n.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

constexpr const char* kName = "create-chart";

struct CreateChartArgs {
  std::string source, out;
  int bpm = 0;
};

// WriteChart does the whole job and hands back the note count through its last argument; the JSON
// is printed only once it has succeeded.
int RunCreateChart(const CreateChartArgs& args) {
  std::string error;
  int notes = 0;
  if (!CreateN::WriteChart(args.source, args.bpm, args.out, error, &notes)) return Fail(kName, error);
  PrintJson({{"out", args.out}, {"bpm", args.bpm}, {"notes", notes}});
  return 0;
}

CommandRun Define(CLI::App& command) {
  // Parsing happens after Define has returned, and the options write into this struct then. The
  // returned function holds a share of it, so the values are still there when the command runs.
  auto args = std::make_shared<CreateChartArgs>();
  command.add_option("--source", args->source, "The note list (JSON: notes with time and duration in seconds)")
      ->type_name("NOTES.json")
      ->required()
      ->check(cli::NonEmpty());
  // The range starts at 1, so a tempo of 0 or less is turned away as a command-line mistake.
  cli::AddWholeNumber(command, "--bpm", args->bpm, 1, 100000, "Tempo of the chart, beats per minute")->required();
  command.add_option("--out", args->out, "Where to write the chart (written atomically)")
      ->type_name("CHART.json")
      ->required()
      ->check(cli::NonEmpty());
  return [args] { return RunCreateChart(*args); };
}

const ToolCommandRegistration kRegistration{{kName, "Author a chart from a note list at a given tempo", Define}};

}  // namespace
}  // namespace tilefall::tools
