// The oversized files a damaged or hostile data folder or content set may hold,
// as the game meets them: a profile holding a list of ten million elements at a
// headless start (to the song list), and a chart of ten million notes read as a
// chart. Both are refused by their size bound before they are parsed, so each
// costs about what a start, or a chart read, without them costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "composition_root.h"
#include "support/start_to_song_list.h"
#include "core/files/encryption.h"
#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "gameplay/on_s_song.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/web/internet_reachability.h"
#include "profile/profile_helper.h"

namespace tilefall {
namespace {
using bench::StartToSongList;

constexpr int kElements = 10'000'000;

std::filesystem::path BenchDir(const char* name) {
  return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
}

void Setup() {
  platform::Debug::SetConsoleEnabled(false);
  const char* assets = std::getenv("TILEFALL_ASSETS");
  platform::Application::SetAssetsPath(assets ? assets : "assets");
  platform::Application::SetHeadless(true);
}

// {"diamond":20,"listFavoriteSongs":["s0","s1",...]}: the profile of the report, encrypted as the game stores it.
std::string TenMillionElementProfile() {
  std::string text = R"({"diamond":20,"listFavoriteSongs":[)";
  text.reserve(static_cast<size_t>(kElements) * 12);
  for (int i = 0; i < kElements; ++i) {
    if (i) text += ',';
    text += "\"s" + std::to_string(i) + '"';
  }
  text += "]}";
  return Encryption::Encrypt(text, GameManager::ENCRYPTION_KEY());
}

void BM_HeadlessStartWithATenMillionElementProfile(benchmark::State& state) {
  Setup();
  const std::string profile = TenMillionElementProfile();
  const auto dir = BenchDir("tilefall-bench-oversized-profile");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / ProfileHelper::USER_DATA_FILE, std::ios::binary) << profile;
    platform::Application::SetPersistentDataPath(dir.string());
    state.ResumeTiming();
    std::unique_ptr<app::ComposedGame> game;
    if (!StartToSongList(game)) state.SkipWithError("the song list did not open");
    state.PauseTiming();
    platform::Engine::ResetWorld();
    game.reset();
    state.ResumeTiming();
  }
  state.counters["profile_MB"] = static_cast<double>(profile.size()) / (1 << 20);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartWithATenMillionElementProfile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadATenMillionNoteChart(benchmark::State& state) {
  Setup();
  const auto dir = BenchDir("tilefall-bench-oversized-chart");
  std::filesystem::create_directories(dir);
  const auto path = dir / "chart.json";
  {
    std::ofstream out(path, std::ios::binary);
    out << R"({"bpm":120,"notes":[)";
    for (int i = 0; i < kElements; ++i) out << (i ? "," : "") << R"({"timeMs":)" << i << R"(,"durationMs":250})";
    out << "]}";
  }
  for (auto _ : state) {
    auto chart = OnSSong::Load(path.string());
    if (chart) state.SkipWithError("the chart was read");
    benchmark::DoNotOptimize(chart);
  }
  state.counters["chart_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadATenMillionNoteChart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilefall
