#pragma once
// A gameplay scene on the manual clock: a controller laid out with silent audio
// and a navigator that records what the run opened.
#include <memory>
#include <string>
#include <vector>

#include "gameplay/on_long.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_manager_access.h"
#include "gameplay/on_simp.h"
#include "gameplay/play_field_layout.h"
#include "gameplay/run_counters.h"
#include "gameplay/run_navigator.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/random.h"
#include "support/recording_audio_player.h"
#include "support/world_fixture.h"

namespace tilefall::testing {

class RecordingNavigator : public RunNavigator {
 public:
  void OpenContinuePopup(OnManager& controller) override { ++continues; }
  void OpenResult(OnManager& controller) override { ++results; }
  void OpenHome() override { ++homes; }
  void OpenPausePanel(OnManager& controller) override { ++pausePanels; }
  int continues = 0;
  int results = 0;
  int homes = 0;
  int pausePanels = 0;
};

// A chart from (timeMs, durationMs) pairs.
inline std::shared_ptr<OnSSong> Chart(float bpm, std::vector<OnSSong::Note> notes) {
  auto song = std::make_shared<OnSSong>();
  song->bpm = bpm;
  song->notes = std::move(notes);
  return song;
}

// Evenly spaced short notes: `count` notes every `stepMs`, from `firstMs`.
inline std::shared_ptr<OnSSong> EvenChart(float bpm, int count, float stepMs, float firstMs = 0, float lengthMs = 100) {
  std::vector<OnSSong::Note> notes;
  for (int i = 0; i < count; ++i) notes.push_back({firstMs + stepMs * i, lengthMs});
  return Chart(bpm, notes);
}

class PlayTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Static::countPSContinuePopup = 0;
    platform::Random::InitState(1234);
    root_ = engine().CreateObject("OnManager");
    m = BuildPlayField(root_, &audio, &navigator);
  }
  void TearDown() override {
    Static::countPSContinuePopup = 0;
    WorldTest::TearDown();
  }

  // Init with `song`, then waits out the loading overlay (1.2 s).
  void Begin(std::shared_ptr<OnSSong> song) {
    ASSERT_TRUE(m->Init(std::move(song)));
    StepFrames(1);
    StepSeconds(1.25);
    ASSERT_TRUE(m->runState().loadedData);
  }
  // Taps the start tile and lets the frame that reads the tap run.
  void StartRun() {
    const auto p = m->field().startNote->position();
    const auto screen = m->field().bgCamera->WorldToScreenPoint({p.x, p.y + 200, 0});
    platform::Input::Tap(0, {screen.x, screen.y});
    StepFrames(1);
    ASSERT_TRUE(m->runState().started);
  }
  platform::Vector2 ScreenOf(float worldX, float worldY) const {
    const auto s = m->field().noteCamera->WorldToScreenPoint({worldX, worldY, 0});
    return {s.x, s.y};
  }
  // A touch handled at once, at a world point of the note camera's view.
  void TouchAt(int finger, float worldX, float worldY, platform::TouchPhase phase = platform::TouchPhase::Began) {
    m->UpdateTouch(finger, ScreenOf(worldX, worldY), phase);
  }
  void Release(int finger) { m->UpdateTouch(finger, {0, 0}, platform::TouchPhase::Ended); }
  // Taps the next tile somewhere on its visible part.
  void HitNext(int finger = 1) {
    ASSERT_NE(m->runTiles().noteToTouch, nullptr);
    OnSNote* note = m->runTiles().noteToTouch;
    const float y = std::max(note->Bottom(), m->screenBottom()) + 10;
    TouchAt(finger, note->gameObject().localPosition().x, y);
  }
  float LaneX(int lane) const { return 270.0f * lane - 405; }
  int LaneOf(const OnSNote* note) const {
    return static_cast<int>((note->gameObject().localPosition().x + 405) / 270 + 0.5f);
  }
  std::vector<OnSNote*> Field() const { return {m->runTiles().notes.begin(), m->runTiles().notes.end()}; }

  platform::GameObject* root_ = nullptr;
  OnManager* m = nullptr;
  RecordingAudioPlayer audio;
  RecordingNavigator navigator;
};

}  // namespace tilefall::testing
