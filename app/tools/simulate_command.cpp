// tilefall-tools simulate: plays a chart headless and prints the run as JSON.
#include <memory>
#include <string>

#include "cli/command_line.h"
#include "gameplay/on_s_song.h"
#include "gameplay/run_simulation.h"
#include "platform/debug.h"
#include "tools/chart_input.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

constexpr const char* kName = "simulate";

struct SimulateArgs {
  std::string chart;
  SimulationOptions options;
};

// The chart reader's own reason, without the class name it logs under.
std::string ChartError(const platform::LogCapture& capture) {
  for (const auto& line : capture.Lines()) {
    if (line.level != platform::LogLevel::Error) continue;
    std::string text = line.text;
    if (const auto dash = text.find(" - "); dash != std::string::npos) text = text.substr(dash + 3);
    return text;
  }
  return "not a chart";
}

int RunSimulate(const SimulateArgs& args) {
  const auto text = ReadInputFile(args.chart);
  if (!text) return Fail(kName, "cannot read " + args.chart);
  if (auto instead = DescribeNonChart(*text)) return Fail(kName, args.chart + " is " + *instead);
  platform::LogCapture capture;
  auto song = OnSSong::Parse(*text, args.chart);
  if (!song) return Fail(kName, ChartError(capture));
  std::cout << ToJson(SimulateRun(song, args.options)) << std::endl;
  return 0;
}

CommandRun Define(CLI::App& command) {
  auto args = std::make_shared<SimulateArgs>();
  command.add_option("CHART", args->chart, "The chart file (JSON: bpm and notes with timeMs and durationMs)")
      ->type_name("")
      ->required();
  command.add_flag("--autoplay", args->options.autoplay,
                   "Let the player bot play every tile (else only the start tile is tapped)");
  cli::AddWholeNumber(command, "--fps", args->options.fps, 1, 1000,
                      "Frames per second of the simulated clock (default: 60)");
  return [args] { return RunSimulate(*args); };
}

const ToolCommandRegistration kRegistration{{kName, "Play a chart headless and print the run as JSON", Define}};

}  // namespace
}  // namespace tilefall::tools
