// Hit-area queries as the play loop makes them on every touch: a tiny box under
// the finger, and the 4000-unit line beside it, over a field of 40 tiles; and a
// pooled tile retired and laid again over fields of 10 to 1000 tiles, which should
// cost the same at every size. The "allocs" counter is the number of heap
// allocations per query or per retire and lay (must stay 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/box_collider_2d.h"
#include "platform/engine.h"
#include "platform/physics2d.h"
#include "support/allocation_counter.h"

namespace {

using namespace tilefall::platform;

constexpr int kTiles = 40;
constexpr int32_t kTileMask = 2048;

// Forty short tiles climbing the lanes, two abreast, under one parent as on the field.
void LayField() {
  Engine::ResetWorld();
  GameObject* field = Engine::Instance().CreateObject("field");
  for (int i = 0; i < kTiles; ++i) {
    GameObject* tile = field->AddChild("tile");
    tile->SetLayer(11);
    tile->SetLocalPosition({270.0f * (i % 4) - 405, 243.0f * i, 0});
    tile->AddComponent<BoxCollider2D>(Vector2{270, 486}, Vector2{0, 243});
  }
  // A few objects on other layers, as the start tile and effects would be.
  for (int i = 0; i < 5; ++i) {
    GameObject* other = field->AddChild("other");
    other->SetLayer(12);
    other->AddComponent<BoxCollider2D>(Vector2{270, 486}, Vector2{0, 243});
  }
}

template <typename Query>
void RunQueries(benchmark::State& state, Query query) {
  LayField();
  const long long allocationsBefore = g_allocations.load();
  g_counting = true;
  for (auto _ : state) benchmark::DoNotOptimize(query());
  g_counting = false;
  const long long allocations = g_allocations.load() - allocationsBefore;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  Engine::ResetWorld();
}

void BM_OverlapAreaHitsTheLastTile(benchmark::State& state) {
  // The newest tile is found last: the worst case for a hit.
  const Vector2 touch{270.0f * ((kTiles - 1) % 4) - 405, 243.0f * (kTiles - 1) + 480};
  RunQueries(state, [&] { return Physics2D::OverlapArea(touch, touch - Vector2{0, 0.001f}, kTileMask); });
}
BENCHMARK(BM_OverlapAreaHitsTheLastTile);

void BM_OverlapAreaMisses(benchmark::State& state) {
  const Vector2 touch{0, -5000};
  RunQueries(state, [&] { return Physics2D::OverlapArea(touch, touch - Vector2{0, 0.001f}, kTileMask); });
}
BENCHMARK(BM_OverlapAreaMisses);

void BM_LinecastBesideATile(benchmark::State& state) {
  const Vector2 origin{300, 243.0f * kTiles + 100}, diagon{-2000, 0};
  RunQueries(state, [&] { return Physics2D::Linecast(origin - diagon, origin + diagon, kTileMask); });
}
BENCHMARK(BM_LinecastBesideATile);

// The tile laid first is hidden and shown again as the newest, as the play loop
// retires a tile below the screen and lays it again at the top, over and over.
void BM_RetireAndLayATile(benchmark::State& state) {
  const int tiles = static_cast<int>(state.range(0));
  Engine::ResetWorld();
  GameObject* field = Engine::Instance().CreateObject("field");
  std::vector<GameObject*> laid;  // oldest first, as a ring
  laid.reserve(tiles);
  for (int i = 0; i < tiles; ++i) {
    GameObject* tile = field->AddChild("tile");
    tile->SetLayer(11);
    tile->SetLocalPosition({270.0f * (i % 4) - 405, 243.0f * i, 0});
    tile->AddComponent<BoxCollider2D>(Vector2{270, 486}, Vector2{0, 243});
    laid.push_back(tile);
  }
  size_t oldest = 0;
  const long long allocationsBefore = g_allocations.load();
  g_counting = true;
  for (auto _ : state) {
    GameObject* tile = laid[oldest];
    tile->SetActive(false);
    tile->SetActive(true);
    oldest = (oldest + 1) % laid.size();
  }
  g_counting = false;
  const long long allocations = g_allocations.load() - allocationsBefore;
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  Engine::ResetWorld();
}
BENCHMARK(BM_RetireAndLayATile)->Arg(10)->Arg(100)->Arg(300)->Arg(1000);

}  // namespace
