/*
 * Steps single tweens through frames of known length and checks the values passed to their
 * callbacks, their completion and their handles. A tween moves only when a frame is stepped, and
 * one left to finish ends exactly on its target and reports completion once. The later tests look
 * at the runner behind the tweens: reuse of its records, its return after a world reset, and its
 * start from within a frame hook.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/tween/tween_runner.h"
#include "platform/tween/tweens.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::Tween;
using platform::Tweens;

class TweenValueTest : public testing::WorldTest {};

struct IntCase {
  int32_t from, to;
  float duration;
  double dt;
  std::vector<int32_t> steps;  // every value passed to the step callback, in order
};

TEST_F(TweenValueTest, IntTweenStepsEveryFrameAndLandsOnTo) {
  // Values are rounded to the nearest integer, halves up here: going from 0 to 10 in eighths gives
  // 1.25, 2.5, 3.75 and so on, seen as 1, 3, 4.
  const IntCase cases[] = {
      {0, 10, 1.0f, 0.125, {1, 3, 4, 5, 6, 8, 9, 10}},
      {0, 7, 1.0f, 0.375, {3, 5, 7}},       // the last frame overshoots the end: still exactly `to`
      {100, 40, 0.5f, 0.25, {70, 40}},      // counting down
      {5, 9, 0.0f, 0.125, {9}},             // no duration: one step at `to`
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    std::vector<int32_t> seen;
    int completions = 0;
    Tween tween = Tweens::Int(c.from, c.to, c.duration, [&](int32_t v) { seen.push_back(v); });
    tween.OnComplete([&] {
      ++completions;
      // The tween counts as ended before its completion callback runs.
      EXPECT_FALSE(tween.IsActive());
    });
    StepFrames(static_cast<int>(c.steps.size()) + 3, c.dt);
    EXPECT_EQ(seen, c.steps);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TweenValueTest, FloatTweenEndsExactlyOnAnAwkwardTarget) {
  float last = 0;
  Tweens::Float(0.1f, 0.7f, 0.3f, [&](float v) { last = v; }).SetEase(platform::Ease::InOutQuad);
  StepFrames(25, 1.0 / 60.0);
  // Exact equality is meant: 0.1f plus the eased share of the way may miss 0.7f by rounding, so
  // the last step has to pass the target itself. The 25 frames last about 0.42 s, past the 0.3 s
  // duration.
  EXPECT_EQ(last, 0.7f);
}

TEST_F(TweenValueTest, DelayHoldsTheFirstStepBack) {
  std::vector<std::pair<double, float>> seen;  // (game time, value)
  Tweens::Float(0, 1, 0.5f, [&](float v) { seen.push_back({engine().Time().time, v}); }).SetDelay(0.5f);
  StepFrames(4, 0.25);
  // The frames at 0.25 and 0.5 go to the delay and make no step; the remaining two each cover half
  // of the 0.5 s duration.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_DOUBLE_EQ(seen[0].first, 0.75);
  EXPECT_FLOAT_EQ(seen[0].second, 0.5f);
  EXPECT_DOUBLE_EQ(seen[1].first, 1.0);
  EXPECT_EQ(seen[1].second, 1.0f);
}

TEST_F(TweenValueTest, KillPauseAndTimeScale) {
  int killedSteps = 0, killedCompletions = 0;
  Tween killed = Tweens::Int(0, 100, 1, [&](int32_t) { ++killedSteps; });
  killed.OnComplete([&] { ++killedCompletions; });
  float scaled = -1, unscaled = -1, paused = -1;
  Tweens::Float(0, 1, 1, [&](float v) { scaled = v; });
  Tweens::Float(0, 1, 1, [&](float v) { unscaled = v; }).SetIgnoreTimeScale(true);
  Tween pausedTween = Tweens::Float(0, 1, 1, [&](float v) { paused = v; });

  StepFrames(1, 0.25);
  killed.Kill();
  pausedTween.Pause();
  // From here on only the tween that ignores the time scale moves: two frames add 0.5 to its 0.25.
  engine().SetTimeScale(0);
  StepFrames(2, 0.25);
  EXPECT_EQ(killedSteps, 1);
  EXPECT_EQ(killedCompletions, 0);
  EXPECT_FALSE(killed.IsActive());
  EXPECT_FLOAT_EQ(scaled, 0.25f);    // game time stood still
  EXPECT_FLOAT_EQ(unscaled, 0.75f);  // real time went on
  EXPECT_FLOAT_EQ(paused, 0.25f);
  EXPECT_TRUE(pausedTween.IsActive());
  EXPECT_FALSE(pausedTween.IsPlaying());

  engine().SetTimeScale(1);
  pausedTween.Play();
  StepFrames(1, 0.25);
  EXPECT_FLOAT_EQ(paused, 0.5f);
}

TEST_F(TweenValueTest, ATweenBoundToAnObjectDiesWithIt) {
  auto* holder = engine().CreateObject("counter");
  int steps = 0, completions = 0;
  Tween tween = Tweens::Int(0, 10, 1, [&](int32_t) { ++steps; });
  tween.OnComplete([&] { ++completions; }).BindTo(holder);
  Tween unbound = Tweens::Float(0, 1, 1, [](float) {});
  StepFrames(2, 0.125);
  EXPECT_EQ(steps, 2);

  engine().Destroy(holder);
  EXPECT_FALSE(tween.IsActive());  // at once, not only from the next frame
  // Twenty frames last 2.5 s, longer than the tween's one second, so a surviving tween would have
  // completed by now.
  StepFrames(20, 0.125);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(unbound.IsActive());  // it simply finished
}

TEST_F(TweenValueTest, AStepMadeDuringAFrameStartsInTheNextOne) {
  std::vector<float> second;
  Tweens::Float(0, 1, 0.25f, [](float) {}).OnComplete([&] {
    Tweens::Float(0, 1, 0.5f, [&](float v) { second.push_back(v); });
  });
  StepFrames(1, 0.25);  // the first ends and makes the second
  // The new tween gets none of the time of the frame it was made in; with that time it would
  // already stand at 0.5.
  EXPECT_TRUE(second.empty());
  StepFrames(2, 0.25);
  EXPECT_EQ(second, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(TweenValueTest, FinishedRecordsAreReusedSoThePoolStopsGrowing) {
  auto& runner = platform::TweenRunner::Instance();
  size_t poolAfterWarmUp = 0;
  for (int frame = 0; frame < 200; ++frame) {
    Tweens::Float(0, 1, 0.1f, [](float) {});
    Tweens::NewSequence().AppendInterval(0.05f).AppendCallback([] {});
    engine().Step(1.0 / 60.0);
    // By frame 50 the first tweens, of 0.1 s or about six frames, have long ended, so as many
    // records come free as are taken and the pool size must hold.
    if (frame == 50) poolAfterWarmUp = runner.PoolSize();
  }
  EXPECT_GT(poolAfterWarmUp, 0u);
  EXPECT_EQ(runner.PoolSize(), poolAfterWarmUp);
}

TEST_F(TweenValueTest, TheRunnerHooksItselfInAgainAfterAWorldReset) {
  int before = 0;
  Tween old = Tweens::Int(0, 10, 1, [&](int32_t) { ++before; });
  platform::Engine::ResetWorld();
  EXPECT_FALSE(old.IsActive());

  float value = 0;
  Tween fresh = Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; });
  // Handles from before and after the reset must differ, or killing `old` would stop `fresh`.
  EXPECT_NE(fresh, old);
  old.Kill();  // a stale handle must not reach the new record
  StepFrames(2, 0.25);
  EXPECT_EQ(before, 0);
  EXPECT_EQ(value, 1.0f);
}

// The runner is brought up lazily and hooks itself into the frame: that may well
// happen inside another frame hook (a message handler starting a count-up).
TEST_F(TweenValueTest, TheFirstTweenMayBeMadeInsideAFrameHook) {
  struct State {
    std::vector<int32_t> seen;
    int hookRuns = 0;
  } state;
  // A small hook, held inside the hook list itself: it must survive the list growing.
  engine().AddHook(platform::FrameStage::LateWork, [s = &state] {
    if (s->hookRuns == 0) {
      // Sixty-four more hooks make the list grow while this one is running; `s` is read again
      // below, so the closure must still be intact.
      for (int i = 0; i < 64; ++i) platform::Engine::Instance().AddHook(platform::FrameStage::Render, [] {});
      Tweens::Int(0, 2, 0.25f, [s](int32_t v) { s->seen.push_back(v); });
    }
    s->hookRuns += 1;
  });
  StepFrames(3, 0.125);
  EXPECT_EQ(state.hookRuns, 3);
  EXPECT_EQ(state.seen, (std::vector<int32_t>{1, 2}));
}

TEST_F(TweenValueTest, BadDurationsAreLoggedAndTreatedAsZero) {
  platform::LogCapture log;
  int32_t last = 0;
  Tweens::Int(0, 3, -1, [&](int32_t v) { last = v; }).SetDelay(-2);
  StepFrames(1);
  EXPECT_EQ(last, 3);
  EXPECT_TRUE(log.Contains("Tween duration must be zero or more seconds; 0 is used"));
  EXPECT_TRUE(log.Contains("Tween delay must be zero or more seconds; 0 is used"));
}

}  // namespace
}  // namespace tilefall
