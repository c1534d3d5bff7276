// A recycling list of 1,000 song rows filling a 1080 x 1920 screen, its rows built
// from a layout's item template (a button with a title, an artist and a price) and
// bound to their item on each scroll. Measured per frame with the null renderer:
//   BM_UIListScrollOneScreen  the list's own work (scroll, rebind, place, cull) in
//                             a scroll of one screen spread over one second of frames
//   BM_UIListJumpOneScreen    the same, one screen per frame: every row rebound
//   BM_UIListDragFrame        a whole engine frame with a finger dragging the list
// Counters: items_alive (rows alive at the end), visible (rows on screen) and
// rebinds_per_frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_scroll_list.h"

namespace {
using namespace tilefall::platform;

constexpr int kItems = 1000;
constexpr float kScreen = 1920;
constexpr int kFramesPerScreen = 60;

constexpr const char* kLayout = R"({
  "name": "Songs", "kind": "list", "spacing": 10,
  "item": {"name": "Row", "kind": "button", "size": [1080, 200], "onClick": "OnSong", "children": [
    {"name": "Title", "kind": "label", "anchor": "top-left", "position": [40, -30], "size": [700, 70], "align": "left"},
    {"name": "Artist", "kind": "label", "anchor": "bottom-left", "position": [40, 30], "size": [700, 50], "align": "left"},
    {"name": "Price", "kind": "label", "anchor": "right", "position": [-40, 0], "size": [200, 80]}
  ]}
})";

struct ListWorld {
  UIScrollList* list = nullptr;
  Camera* camera = nullptr;
  std::vector<std::string> titles, artists, prices;
  int64_t binds = 0;

  ListWorld() {
    Engine::ResetWorld();
    for (int i = 0; i < kItems; ++i) {
      titles.push_back("Song " + std::to_string(i));
      artists.push_back("Artist " + std::to_string(i % 97));
      prices.push_back(std::to_string(10 * (i % 9)));
    }
    camera = Engine::Instance().CreateObject("Camera")->AddComponent<Camera>();
    GameObject* ui = Engine::Instance().CreateObject("UI");
    ui->AddComponent<UIRoot>();
    HandlerTable handlers;
    handlers.OnItemClick("OnSong", [](int32_t) {});
    Layout* layout = Layout::LoadText(kLayout, "layouts/bench.json", *ui, handlers);
    list = layout->GetComponent<UIScrollList>();
    list->onBind = [this](int32_t index, GameObject& row) {
      ++binds;
      row.FindChild("Title")->GetComponent<UILabel>()->SetText(titles[index]);
      row.FindChild("Artist")->GetComponent<UILabel>()->SetText(artists[index]);
      row.FindChild("Price")->GetComponent<UILabel>()->SetText(prices[index]);
    };
    list->SetItemCount(kItems);
    Engine::Instance().Step(1.0 / 60);
    binds = 0;
  }
  ~ListWorld() { Engine::ResetWorld(); }

  void Report(benchmark::State& state) const {
    state.counters["items_alive"] = list->itemsAlive();
    state.counters["visible"] = list->visibleCount();
    state.counters["rebinds_per_frame"] = static_cast<double>(binds) / static_cast<double>(state.iterations());
  }
};

// Back and forth over the list's first screens, `step` units per frame.
void ScrollBy(benchmark::State& state, float step) {
  ListWorld world;
  float at = 0, direction = 1;
  const float far = 10 * kScreen;
  for (auto _ : state) {
    at += direction * step;
    if (at >= far || at <= 0) direction = -direction;
    world.list->SetScrollPosition(at);
    benchmark::DoNotOptimize(world.list->itemsAlive());
  }
  world.Report(state);
}

void BM_UIListScrollOneScreen(benchmark::State& state) { ScrollBy(state, kScreen / kFramesPerScreen); }
BENCHMARK(BM_UIListScrollOneScreen);

void BM_UIListJumpOneScreen(benchmark::State& state) { ScrollBy(state, kScreen); }
BENCHMARK(BM_UIListJumpOneScreen);

void BM_UIListDragFrame(benchmark::State& state) {
  ListWorld world;
  Engine& engine = Engine::Instance();
  const float step = kScreen / kFramesPerScreen;
  float y = 0, direction = 1;
  Input::BeginTouch(0, {540, 200});
  engine.Step(1.0 / 60);
  for (auto _ : state) {
    y += direction * step;
    if (y >= 1700 || y <= 0) direction = -direction;
    Input::MoveTouch(0, {540, 200 + y});
    engine.Step(1.0 / 60);
  }
  world.Report(state);
}
BENCHMARK(BM_UIListDragFrame);

}  // namespace
