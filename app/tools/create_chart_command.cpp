// tilefall-tools create-chart: a chart from a note list (seconds) at a given tempo.
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "gameplay/create_n.h"
#include "platform/debug.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

int Fail(const std::string& message) {
  Debug::LogError("create-chart: " + message);
  std::printf("%s\n", nlohmann::json{{"error", message}}.dump().c_str());
  return 1;
}

int RunCreateChart(int argc, char** argv) {
  std::string source, out;
  std::string bpmText;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return Fail("missing value after " + std::string(arg));
    if (arg == "--source") source = argv[++i];
    else if (arg == "--bpm") bpmText = argv[++i];
    else if (arg == "--out") out = argv[++i];
    else return Fail("unknown argument " + std::string(arg));
  }
  if (source.empty() || out.empty() || bpmText.empty()) return Fail("usage: create-chart --source NOTES.json --bpm N --out CHART.json");
  char* end = nullptr;
  const long bpm = std::strtol(bpmText.c_str(), &end, 10);
  if (end == bpmText.c_str() || *end != '\0' || bpm <= 0 || bpm > 100000) return Fail("--bpm wants a positive whole number");
  std::string error;
  int notes = 0;
  if (!CreateN::WriteChart(source, static_cast<int>(bpm), out, error, &notes)) return Fail(error);
  std::printf("%s\n", nlohmann::json{{"out", out}, {"bpm", bpm}, {"notes", notes}}.dump().c_str());
  return 0;
}

const ToolCommandRegistration kRegistration{
    {"create-chart", "--source NOTES.json --bpm N --out CHART.json: author a chart from a note list",
     RunCreateChart}};

}  // namespace
}  // namespace tilefall::tools
