// Frame times in a real window through SDL's accelerated renderer (under Xvfb:
// Mesa's CPU rasteriser), the game composed as the executable composes it and
// started to the song list, then one of:
//   - PopupsOpening: five popups opened one after the other (the message box,
//     both rating prompts, the exit question, the language list), each shown for
//     40 frames and closed;
//   - TabSwitching: the song list's three tabs, each shown for 30 frames, twice;
//   - SongListScrolling: the song list scrolled down and up for 600 frames;
//   - Run: a run of the densest packed song, "turkishmarch", the bot playing, 1200 frames;
// in a 540 x 960 or 1080 x 1920 window (the first argument is the window's
// height). PopupsOpening and TabSwitching take a second argument: 1 prepares
// texts ahead as the game does (within the renderer's budget per frame), 0 lets
// a frame prepare every waiting text at once, as the game did before it spread
// them over frames: the spike the budget removes.
// A frame is one engine step on frames of 1/60 s, timed from its start to the
// end of its present. Counters: p50_ms, p99_ms, max_ms, over_33ms (frames
// longer than 33 ms); rasterised_while_drawing counts texts the renderer had
// to make in the frame that shows them.
//
// Needs a display: bench/window_frames.sh starts Xvfb and runs this. Without one
// every benchmark is skipped.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "composition_root.h"
#include "core/navigation/scene_manager.h"
#include "direct_play.h"
#include "gameplay/on_manager.h"
#include "gameplay/player_bot.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/render_stats.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/sdl_window.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_scroll_list.h"
#include "screens/popups/message_box_data_model.h"
#include "screens/songlist/song_list_scene_controller.h"
#include "support/start_to_song_list.h"

namespace tilefall {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60;

struct Window {
  std::unique_ptr<platform::SdlWindow> window;
  std::vector<double> frameMs;
};

// The game in a window of `width` x `height`, at the song list; null (the state
// skipped) when there is no display or the start-up does not get there.
std::unique_ptr<app::ComposedGame> StartInWindow(benchmark::State& state, Window& out, int width, int height) {
  platform::Debug::SetConsoleEnabled(false);
  const char* assets = std::getenv("TILEFALL_ASSETS");
  platform::Application::SetAssetsPath(assets ? assets : "assets");
  // Headless as far as the game knows (engine-clock audio, nothing opened by it);
  // the window below draws its frames.
  platform::Application::SetHeadless(true);
  platform::Engine::ResetWorld();
  std::string error;
  out.window = platform::SdlWindow::Open("bench", width, height, &error);
  if (!out.window) {
    state.SkipWithError(("no window: " + error).c_str());
    return nullptr;
  }
  platform::Camera::SetScreenSize(width, height);
  platform::UIRoot::SetScreenSize(width, height);
  auto& engine = platform::Engine::Instance();
  engine.AddHook(platform::FrameStage::Input, [w = out.window.get()] { w->PumpEvents(); });
  engine.AddHook(platform::FrameStage::Render, [w = out.window.get()] { w->RenderFrame(); });
  std::unique_ptr<app::ComposedGame> game;
  if (!bench::StartToSongList(game)) {
    state.SkipWithError("the start-up did not reach the song list");
    return nullptr;
  }
  for (int i = 0; i < 120; ++i) engine.Step(kFrame);  // the song list settles, its first texts made
  return game;
}

void TimedFrame(Window& w) {
  const auto t0 = Clock::now();
  platform::Engine::Instance().Step(kFrame);
  w.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
}

void Report(benchmark::State& state, Window& w, const platform::RenderStats& before) {
  std::vector<double> sorted = w.frameMs;
  if (sorted.empty()) return;
  std::sort(sorted.begin(), sorted.end());
  auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))]; };
  double total = 0;
  for (double ms : sorted) total += ms;
  state.SetIterationTime(total / 1000);
  state.counters["frames"] = static_cast<double>(sorted.size());
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = sorted.back();
  state.counters["over_33ms"] = static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms > 33; }));
  const platform::RenderStats& after = w.window->scene().stats();
  state.counters["rasterised_while_drawing"] =
      static_cast<double>((after.rasterisations - after.rasterisedAhead) - (before.rasterisations - before.rasterisedAhead));
  state.counters["clears_skipped_per_frame"] =
      static_cast<double>(after.clearsSkipped - before.clearsSkipped) / static_cast<double>(sorted.size());
}

template <typename T>
T* Find() {
  for (const auto& scene : platform::Engine::Instance().loadedSceneList())
    for (const auto& root : scene->roots())
      if (T* found = root->GetComponentInChildren<T>(true)) return found;
  return nullptr;
}

int Height(const benchmark::State& state) { return static_cast<int>(state.range(0)); }
int Width(const benchmark::State& state) { return Height(state) * 9 / 16; }

void SetBudget(benchmark::State& state, Window& w) {
  if (state.range(1) == 0) w.window->scene().SetTextPreparationBudget(std::numeric_limits<double>::infinity());
}

void BM_PopupsOpening(benchmark::State& state) {
  for (auto _ : state) {
    Window w;
    auto game = StartInWindow(state, w, Width(state), Height(state));
    if (!game) return;
    SetBudget(state, w);
    const platform::RenderStats before = w.window->scene().stats();
    const std::vector<std::pair<const char*, std::function<void()>>> popups = {
        {"notice", [] { SceneManager::Instance().OpenPopup(Scenes::Notice, MessageBoxDataModel("Unlock this song for 20 diamonds?", "Unlock", nullptr, "Later", nullptr)); }},
        {"rate1", [] { SceneManager::Instance().OpenPopup(Scenes::Rate1); }},
        {"rate2", [] { SceneManager::Instance().OpenPopup(Scenes::Rate2); }},
        {"exit", [] { SceneManager::Instance().OpenPopup(Scenes::ExitGame); }},
        {"language", [] { SceneManager::Instance().OpenPopup(Scenes::Language); }},
    };
    for (const auto& [name, open] : popups) {
      const size_t first = w.frameMs.size();
      open();  // asked between frames, as a tap's handler would in the next frame's input
      for (int i = 0; i < 40; ++i) TimedFrame(w);
      state.counters[std::string("max_ms_") + name] = *std::max_element(w.frameMs.begin() + first, w.frameMs.end());
      platform::ScreenStackManager::Instance().CloseTop(false);
      for (int i = 0; i < 20; ++i) platform::Engine::Instance().Step(kFrame);
    }
    Report(state, w, before);
    game.reset();
    platform::Engine::ResetWorld();
  }
}
BENCHMARK(BM_PopupsOpening)->ArgsProduct({{960, 1920}, {1, 0}})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_TabSwitching(benchmark::State& state) {
  for (auto _ : state) {
    Window w;
    auto game = StartInWindow(state, w, Width(state), Height(state));
    if (!game) return;
    auto* songs = Find<SongListSceneController>();
    if (!songs) {
      state.SkipWithError("no song list");
      return;
    }
    SetBudget(state, w);
    const platform::RenderStats before = w.window->scene().stats();
    for (int round = 0; round < 2; ++round)
      for (int tab : {1, 2, 0}) {
        songs->ShowTab(tab);
        for (int i = 0; i < 30; ++i) TimedFrame(w);
      }
    Report(state, w, before);
    game.reset();
    platform::Engine::ResetWorld();
  }
}
BENCHMARK(BM_TabSwitching)->ArgsProduct({{960, 1920}, {1, 0}})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SongListScrolling(benchmark::State& state) {
  for (auto _ : state) {
    Window w;
    auto game = StartInWindow(state, w, Width(state), Height(state));
    if (!game) return;
    // The song list's list: the one active list with the most items.
    platform::UIScrollList* list = nullptr;
    for (const auto& scene : platform::Engine::Instance().loadedSceneList())
      for (const auto& root : scene->roots()) {
        std::vector<platform::UIScrollList*> lists;
        root->GetComponentsInChildren(lists);
        for (auto* l : lists)
          if (!list || l->itemCount() > list->itemCount()) list = l;
      }
    if (!list) {
      state.SkipWithError("no scroll list");
      return;
    }
    const platform::RenderStats before = w.window->scene().stats();
    const float end = std::max(list->maxScrollPosition(), 1.0f);
    const float step = end / 150;  // to the end and back twice in 600 frames
    float position = 0, direction = 1;
    for (int i = 0; i < 600; ++i) {
      position += direction * step;
      if (position >= end || position <= 0) direction = -direction;
      list->SetScrollPosition(std::clamp(position, 0.0f, end));
      TimedFrame(w);
    }
    state.counters["list_items"] = list->itemCount();
    Report(state, w, before);
    game.reset();
    platform::Engine::ResetWorld();
  }
}
BENCHMARK(BM_SongListScrolling)->Arg(960)->Arg(1920)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Run(benchmark::State& state) {
  for (auto _ : state) {
    Window w;
    auto game = StartInWindow(state, w, Width(state), Height(state));
    if (!game) return;
    auto& engine = platform::Engine::Instance();
    platform::GameObject* bot = engine.CreateObject("[PlayerBot]");
    engine.DontDestroyOnLoad(bot);
    bot->AddComponent<PlayerBot>();
    std::string error;
    auto play = app::DirectPlay::Start("turkishmarch", error);
    if (!play) {
      state.SkipWithError(("no run: " + error).c_str());
      return;
    }
    const platform::RenderStats before = w.window->scene().stats();
    for (int i = 0; i < 1200 && !engine.QuitRequested(); ++i) TimedFrame(w);
    state.counters["tiles"] = play->run().Outcome().nTiles;
    Report(state, w, before);
    play.reset();
    game.reset();
    platform::Engine::ResetWorld();
  }
}
BENCHMARK(BM_Run)->Arg(960)->Arg(1920)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tilefall
