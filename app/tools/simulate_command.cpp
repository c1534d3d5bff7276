// tilefall-tools simulate: plays a chart headless and prints the run as JSON.
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "gameplay/on_s_song.h"
#include "gameplay/run_simulation.h"
#include "platform/debug.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

int Fail(const std::string& message) {
  Debug::LogError("simulate: " + message);
  std::printf("%s\n", nlohmann::json{{"error", message}}.dump().c_str());
  return 1;
}

int RunSimulate(int argc, char** argv) {
  std::string chart;
  SimulationOptions options;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (arg == "--fps") {
      if (i + 1 >= argc) return Fail("missing value after --fps");
      char* end = nullptr;
      const long fps = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || fps < 1 || fps > 1000) return Fail("--fps wants a whole number from 1 to 1000");
      options.fps = static_cast<int>(fps);
    } else if (!arg.empty() && arg[0] == '-') {
      return Fail("unknown argument " + std::string(arg));
    } else if (chart.empty()) {
      chart = arg;
    } else {
      return Fail("only one chart can be simulated");
    }
  }
  if (chart.empty()) return Fail("usage: simulate CHART.json [--autoplay] [--fps 60]");
  auto song = OnSSong::Load(chart);
  if (!song) return Fail("cannot load the chart " + chart);
  const SimulationResult result = SimulateRun(song, options);
  std::printf("%s\n", ToJson(result).c_str());
  return 0;
}

const ToolCommandRegistration kRegistration{
    {"simulate", "CHART.json [--autoplay] [--fps 60]: play a chart headless and print the run", RunSimulate}};

}  // namespace
}  // namespace tilefall::tools
