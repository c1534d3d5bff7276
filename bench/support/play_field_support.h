#pragma once
// What the play-field benchmarks share: a chart as dense as asked and a run
// navigator that opens no screens.
#include <memory>

#include "gameplay/on_manager.h"
#include "gameplay/on_s_song.h"
#include "gameplay/run_navigator.h"

namespace tilefall::bench {

// At 60 bpm, a note every `spanUnits / tiles` ms keeps about `tiles` tiles within
// `spanUnits` of scrolling. Every seventh note is a long one (one beat), so both
// tile pools turn over.
inline std::shared_ptr<OnSSong> DenseChart(float spanUnits, int tiles, int notes) {
  auto song = std::make_shared<OnSSong>();
  song->bpm = 60;
  const float step = spanUnits / static_cast<float>(tiles);
  for (int i = 0; i < notes; ++i) song->notes.push_back({2000 + step * i, i % 7 == 0 ? 1000.0f : 300.0f});
  return song;
}

struct NoScreens : RunNavigator {
  void OpenContinuePopup(OnManager&) override {}
  void OpenResult(OnManager&) override {}
  void OpenHome() override {}
};

}  // namespace tilefall::bench
