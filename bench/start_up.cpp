// Headless start-up as `tilefall --headless` runs it: the composed game on frames
// of 1/60 s, from the first frame to the song list (the scene manager's current
// screen becomes Music_), all from packed data with no network. A cold start has
// an empty data directory; a second start finds the files the first one wrote.
// The resident memory at the song list is reported as a counter (the whole
// process: the benchmark library included).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "composition_root.h"
#include "support/start_to_song_list.h"
#include "core/navigation/scene_manager.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/web/internet_reachability.h"

namespace tilefall {
namespace {
using bench::StartToSongList;

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

std::string FreshDataDir() {
  const auto dir = std::filesystem::temp_directory_path() / ("tilefall-bench-start-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

void Setup() {
  platform::Debug::SetConsoleEnabled(false);
  const char* assets = std::getenv("TILEFALL_ASSETS");
  platform::Application::SetAssetsPath(assets ? assets : "assets");
  platform::Application::SetHeadless(true);
}

void BM_HeadlessColdStartToSongList(benchmark::State& state) {
  Setup();
  const std::string dir = FreshDataDir();
  double rss = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::Application::SetPersistentDataPath(dir);
    state.ResumeTiming();
    std::unique_ptr<app::ComposedGame> game;
    if (!StartToSongList(game)) state.SkipWithError("the song list did not open");
    state.PauseTiming();
    rss = ResidentMegabytes();
    platform::Engine::ResetWorld();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["rss_MB"] = rss;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessColdStartToSongList)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_HeadlessSecondStartToSongList(benchmark::State& state) {
  Setup();
  const std::string dir = FreshDataDir();
  platform::Application::SetPersistentDataPath(dir);
  std::unique_ptr<app::ComposedGame> game;
  StartToSongList(game);  // the first start writes the player's files
  platform::Engine::ResetWorld();
  game.reset();
  for (auto _ : state) {
    if (!StartToSongList(game)) state.SkipWithError("the song list did not open");
    state.PauseTiming();
    platform::Engine::ResetWorld();
    game.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessSecondStartToSongList)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace tilefall
