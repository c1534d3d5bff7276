// tilefall-tools simulate: plays a chart headless and prints the run as JSON;
// with --song, a catalogue song after its whole run start (simulate_song.cpp).
#include <cstdlib>
#include <memory>
#include <string>

#include "cli/command_line.h"
#include "core/files/file_size_limits.h"
#include "gameplay/on_s_song.h"
#include "gameplay/run_simulation.h"
#include "platform/debug.h"
#include "tools/chart_input.h"
#include "tools/commands.h"
#include "tools/simulate_song.h"

namespace tilefall::tools {
namespace {

constexpr const char* kName = "simulate";

struct SimulateArgs {
  std::string chart;
  SongSimulationArgs song;
  SimulationOptions options;
};

// The chart reader's own reason, without the class name it logs under.
std::string ChartError(const platform::LogCapture& capture) {
  // The first Error line wins. "Reader - bad bpm" comes back as "bad bpm": the 3 skips the
  // separator, and a line without one is returned whole.
  for (const auto& line : capture.Lines()) {
    if (line.level != platform::LogLevel::Error) continue;
    std::string text = line.text;
    if (const auto dash = text.find(" - "); dash != std::string::npos) text = text.substr(dash + 3);
    return text;
  }
  // Reached when the parse failed without logging an error.
  return "not a chart";
}

// Runs the catalogue song when a store id was given, else the chart file. The file passes its
// checks in order (bounded read, kind of file, parse, playability), so the message names the first
// thing that stopped it.
int RunSimulate(const SimulateArgs& args) {
  // A simulation is never heard: no sound device is opened for the scene's effects.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!args.song.storeId.empty()) return SimulateSong(args.song, args.options);
  std::string error;
  const auto text = ReadInputFile(args.chart, kChartFileBound, error);
  if (!text) return Fail(kName, error);
  if (auto instead = DescribeNonChart(*text)) return Fail(kName, args.chart + " is " + *instead);
  // Must exist before Parse runs: ChartError takes the reason for a failure from the lines
  // captured here.
  platform::LogCapture capture;
  auto song = OnSSong::Parse(*text, args.chart);
  if (!song) return Fail(kName, ChartError(capture));
  if (auto problem = UnplayableChart(*song)) return Fail(kName, args.chart + " " + *problem);
  std::cout << ToJson(SimulateRun(song, args.options)) << std::endl;
  return 0;
}

CommandRun Define(CLI::App& command) {
  // The options write into this object while the command line is parsed, after Define has
  // returned; the returned lambda shares ownership and so keeps it alive until the run.
  auto args = std::make_shared<SimulateArgs>();
  auto* chart =
      command.add_option("CHART", args->chart, "The chart file (JSON: bpm and notes with timeMs and durationMs)")
          ->type_name("");
  // NonEmpty matters because RunSimulate takes an empty store id to mean that a chart file was
  // given.
  auto* song = command
                   .add_option("--song", args->song.storeId,
                               "A catalogue song instead, after its whole run start (packed chart, packed or "
                               "downloaded audio)")
                   ->type_name("STOREID")
                   ->check(cli::NonEmpty())
                   ->excludes(chart);
  command.add_option("--data-dir", args->song.dataDir, "With --song: where downloaded audio is kept (default: the game's)")
      ->type_name("DIR")
      ->check(cli::NonEmpty());
  AddAssetsOption(command, args->song.assets);
  // Neither option can be marked required, since either one is enough. excludes() refuses both
  // together, and this callback, run once parsing is over, refuses neither.
  command.final_callback([chart, song] {
    if (chart->count() == 0 && song->count() == 0)
      throw CLI::RequiredError("CHART is required, or --song STOREID", CLI::ExitCodes::RequiredError);
  });
  command.add_flag("--autoplay", args->options.autoplay,
                   "Let the player bot play every tile (else only the start tile is tapped)");
  cli::AddWholeNumber(command, "--fps", args->options.fps, 1, 1000,
                      "Frames per second of the simulated clock (default: 60)");
  return [args] { return RunSimulate(*args); };
}

const ToolCommandRegistration kRegistration{
    {kName, "Play a chart, or a catalogue song after its run start, headless and print the run as JSON", Define}};

}  // namespace
}  // namespace tilefall::tools
