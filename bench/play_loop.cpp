// One frame of a running song with about 10, 50, 100, 200 and 300 tiles on the
// field: the engine step with the play loop, its tiles, the widgets of the
// gameplay scene and the player bot hitting tiles. Also counts heap allocations
// in every frame after Init: while the field fills up (`allocs_filling`) and in
// the measured frames (`allocs_per_frame`); the target is none for both.
//
// Four lanes hold at most about 28 tiles of 486 units without overlapping, so
// denser fields stack tiles in a lane, where a tap finds the tile laid first; an
// assistant marks the tiles the bot cannot reach as played once they have passed
// the touch line, so that the run goes on.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "gameplay/on_manager.h"
#include "gameplay/on_manager_access.h"
#include "gameplay/on_s_note.h"
#include "gameplay/on_s_song.h"
#include "gameplay/play_field_layout.h"
#include "gameplay/player_bot.h"
#include "gameplay/run_navigator.h"
#include "platform/audio/headless_audio_player.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "support/allocation_counter.h"
#include "support/play_field_support.h"

namespace {
using namespace tilefall;

constexpr double kFrame = 1.0 / 60;
// At 60 bpm the view scrolls 1 unit per ms and a tile stays about 3.4 s on the
// field (from the generation horizon to below the screen), so a note every
// 3400 / N ms keeps about N tiles there.
constexpr float kFieldSpanUnits = 3400;

class Assistant : public platform::Component {
 public:
  explicit Assistant(OnManager* m) : m_(m) { reaching_.reserve(4096); }
  long long assisted = 0;

 protected:
  // Every untouched tile whose top has passed the touch line is marked. Tiles are
  // laid bottom to top, so the tiles whose bottom has passed the line are a front
  // part of the field: each is looked at once as it joins that part, and those
  // still reaching above the line wait, by their tops, until their top passes it,
  // so that the bench's own bookkeeping stays small beside the frame it measures.
  void Update() override {
    const float below = m_->touchLineY();
    while (first_ < reaching_.size() && reaching_[first_].top < below) Mark(reaching_[first_++].note);
    if (first_ * 2 > reaching_.size()) {
      reaching_.erase(reaching_.begin(), reaching_.begin() + static_cast<std::ptrdiff_t>(first_));
      first_ = 0;
    }
    const auto& field = m_->runTiles().notes;
    // The first tile above the line at the last frame is still on the field: no
    // frame scrolls a tile from above the line to below the screen.
    auto it = above_ ? above_->fieldPlace : field.begin();
    if (!above_) reaching_.clear(), first_ = 0;  // looked at afresh from the first tile
    above_ = nullptr;
    for (; it != field.end(); ++it) {
      OnSNote* note = *it;
      if (note->Bottom() >= below) {
        above_ = note;
        break;
      }
      if (note->touched) continue;
      const float top = note->Top();
      if (top < below) {
        Mark(note);
        continue;
      }
      auto at = reaching_.end();
      while (at - reaching_.begin() > static_cast<std::ptrdiff_t>(first_) && (at - 1)->top > top) --at;
      reaching_.insert(at, {top, note});
    }
  }

 private:
  // A tile the bot touched meanwhile is not marked.
  void Mark(OnSNote* note) {
    if (note->touched) return;
    note->touched = true;
    ++assisted;
  }
  struct Reaching {
    float top;
    OnSNote* note;
  };
  OnManager* m_;
  OnSNote* above_ = nullptr;        // where the walk ended at the last frame
  std::vector<Reaching> reaching_;  // untouched tiles across the line, by their tops, from first_
  size_t first_ = 0;
};

std::shared_ptr<OnSSong> DenseChart(int tilesOnField, int notes) {
  return bench::DenseChart(kFieldSpanUnits, tilesOnField, notes);
}

void BM_PlayLoopFrame(benchmark::State& state) {
  const int tiles = static_cast<int>(state.range(0));
  platform::Engine::ResetWorld();
  platform::Random::InitState(7);
  auto& engine = platform::Engine::Instance();
  platform::HeadlessAudioPlayer audio;  // no song is loaded: the chart alone
  bench::NoScreens navigator;
  OnManager* m = BuildPlayField(engine.CreateObject("OnManager"), &audio, &navigator);
  // Notes for well over three times the warm-up and the measured frames: the
  // stars (at each third of the notes) stay out of the measurement.
  const int frames = 20000;
  const float msPerNote = kFieldSpanUnits / tiles;
  if (!m->Init(DenseChart(tiles, static_cast<int>(3.5 * (frames + 1200) * kFrame * 1000 / msPerNote) + 100))) {
    state.SkipWithError("Init failed");
    return;
  }
  engine.CreateObject("PlayerBot")->AddComponent<PlayerBot>(m);
  auto* assistant = engine.CreateObject("Assistant")->AddComponent<Assistant>(m);
  // Loading, start, lead-in, and the field filling up.
  g_allocations = 0;
  g_counting = true;
  for (int i = 0; i < 900; ++i) engine.Step(kFrame);
  g_counting = false;
  const long long fillingAllocations = g_allocations.load();
  if (!m->runState().started || m->runState().dead) {
    state.SkipWithError(m->runState().dead ? "the run died while the field filled up" : "the run did not start");
    return;
  }

  long long frameCount = 0;
  size_t fieldSum = 0;
  g_allocations = 0;
  g_counting = true;
  for (auto _ : state) {
    engine.Step(kFrame);
    fieldSum += m->runTiles().notes.size();
    ++frameCount;
  }
  g_counting = false;
  if (m->runState().dead) state.SkipWithError("the bot missed a tile: the run died");
  state.counters["tiles_on_field"] = frameCount ? static_cast<double>(fieldSum) / frameCount : 0;
  state.counters["hits_per_frame"] = frameCount ? static_cast<double>(m->Outcome().nTiles) / (frameCount + 900) : 0;
  state.counters["assisted"] = static_cast<double>(assistant->assisted);
  state.counters["allocs_per_frame"] = frameCount ? static_cast<double>(g_allocations.load()) / frameCount : 0;
  state.counters["allocs_filling"] = static_cast<double>(fillingAllocations);
  platform::Engine::ResetWorld();
}
// A whole song, three stars and the finish included (their effects' routines,
// particles and tweens), with about 10 tiles on the field: every heap allocation
// after Init, in all its frames.
void BM_PlayLoopWholeSong(benchmark::State& state) {
  long long allocations = 0, frames = 0;
  int stars = 0;
  bool finished = false;
  for (auto _ : state) {
    state.PauseTiming();
    platform::Engine::ResetWorld();
    platform::Random::InitState(7);
    auto& engine = platform::Engine::Instance();
    platform::HeadlessAudioPlayer audio;  // no song is loaded: the chart alone
    struct FinishWatch : RunNavigator {
      bool finished = false;
      void OpenContinuePopup(OnManager&) override {}
      void OpenResult(OnManager&) override { finished = true; }
      void OpenHome() override {}
    } navigator;
    OnManager* m = BuildPlayField(engine.CreateObject("OnManager"), &audio, &navigator);
    if (!m->Init(DenseChart(10, 150))) {
      state.SkipWithError("Init failed");
      return;
    }
    engine.CreateObject("PlayerBot")->AddComponent<PlayerBot>(m);
    engine.CreateObject("Assistant")->AddComponent<Assistant>(m);
    state.ResumeTiming();
    g_allocations = 0;
    g_counting = true;
    frames = 0;
    while (!navigator.finished && !m->runState().dead && frames < 60 * 120) {
      engine.Step(kFrame);
      ++frames;
    }
    g_counting = false;
    allocations = g_allocations.load();
    stars = m->Outcome().nStars;
    finished = navigator.finished;
    state.PauseTiming();
    platform::Engine::ResetWorld();  // while the audio and navigator the run names still live
    state.ResumeTiming();
  }
  if (!finished) state.SkipWithError("the song did not reach its result");
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["stars"] = stars;
  state.counters["allocs_after_init"] = static_cast<double>(allocations);
  platform::Engine::ResetWorld();
}
BENCHMARK(BM_PlayLoopWholeSong)->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PlayLoopFrame)->Arg(10)->Arg(50)->Arg(100)->Arg(200)->Arg(300)->Iterations(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
