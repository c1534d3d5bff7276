/*
 * Drives tween sequences with fixed frame times and checks what runs, in which order and at what
 * game time. A sequence runs its steps one after another: value tweens, pauses, callbacks and
 * other sequences. The tests cover time carried from step to step, loops with and without an end,
 * killing, and the errors logged for steps that are refused.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/tween/tweens.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::Sequence;
using platform::Tweens;

class TweenSequenceTest : public testing::WorldTest {
 protected:
  std::vector<std::string> events;
  // std::to_string prints a double with six decimals, which is why the expected times read like
  // 0.125000.
  void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(engine().Time().time)); }
};

// A count 0..4 over 0.5 s, a 0.25 s pause and a call, played twice.
TEST_F(TweenSequenceTest, IntervalsCallbacksAndLoopsFireInOrderAtTheirTimes) {
  struct Case {
    double dt;
    std::vector<std::string> expected;
  };
  // With frames of 0.375 s, the second frame spends 0.125 s on the end of the count and 0.25 s on
  // the pause, so count, pause and call all end at 0.75.
  const Case cases[] = {
      {0.125,
       {"step 1@0.125000", "step 2@0.250000", "step 3@0.375000", "step 4@0.500000", "count done@0.500000",
        "call@0.750000",  //
        "step 1@0.875000", "step 2@1.000000", "step 3@1.125000", "step 4@1.250000", "count done@1.250000",
        "call@1.500000", "sequence done@1.500000"}},
      // Frames that straddle the steps: time left over by one step is spent on the next.
      {0.375,
       {"step 3@0.375000", "step 4@0.750000", "count done@0.750000", "call@0.750000",  //
        "step 3@1.125000", "step 4@1.500000", "count done@1.500000", "call@1.500000", "sequence done@1.500000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    // The reset starts game time at zero again, so both cases can state absolute times; `events`
    // belongs to the fixture and is cleared separately.
    platform::Engine::ResetWorld();
    events.clear();
    Sequence sequence = Tweens::NewSequence();
    sequence.Append(Tweens::Int(0, 4, 0.5f, [&](int32_t v) { Note("step " + std::to_string(v)); })
                        .OnComplete([&] { Note("count done"); }))
        .AppendInterval(0.25f)
        .AppendCallback([&] { Note("call"); })
        .SetLoops(2);
    sequence.OnComplete([&] { Note("sequence done"); });
    StepFrames(12, c.dt);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_EQ(sequence.CompletedLoops(), 0);  // a finished sequence's record is gone
  }
}

TEST_F(TweenSequenceTest, EndlessLoopsKeepGoingUntilKilled) {
  int calls = 0, completions = 0;
  Sequence sequence = Tweens::NewSequence();
  sequence.AppendInterval(0.5f).AppendCallback([&] { ++calls; }).SetLoops(-1);
  sequence.OnComplete([&] { ++completions; });
  StepSeconds(10, 0.25);
  // Ten seconds hold twenty passes of 0.5 s.
  EXPECT_EQ(calls, 20);
  EXPECT_TRUE(sequence.IsActive());
  EXPECT_EQ(sequence.CompletedLoops(), 20);
  sequence.Kill();
  StepSeconds(2, 0.25);
  EXPECT_EQ(calls, 20);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenSequenceTest, ALoopThatTakesNoTimeRunsOncePerFrame) {
  int calls = 0;
  // A pass that uses up no time could repeat for ever within one frame, so a frame runs it once.
  Tweens::NewSequence().AppendCallback([&] { ++calls; }).SetLoops(-1);
  StepFrames(3);
  EXPECT_EQ(calls, 3);
}

TEST_F(TweenSequenceTest, KillingTheSequenceOrItsObjectStopsItsSteps) {
  auto* holder = engine().CreateObject("panel");
  int steps = 0, calls = 0;
  platform::Tween inner = Tweens::Float(0, 1, 1, [&](float) { ++steps; });
  Sequence sequence = Tweens::NewSequence();
  // Only the sequence is bound to the panel, yet `inner` must end with it. The eight later frames
  // last 2 s, enough for the tween and the call to finish had they lived on.
  sequence.Append(inner).AppendCallback([&] { ++calls; }).BindTo(holder);
  StepFrames(2, 0.25);
  EXPECT_EQ(steps, 2);
  engine().Destroy(holder);
  StepFrames(8, 0.25);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenSequenceTest, NestedSequencesAndAKilledStep) {
  std::vector<std::string> seen;
  Sequence inner = Tweens::NewSequence();
  inner.AppendCallback([&] { seen.push_back("inner"); }).AppendInterval(0.25f);
  platform::Tween skipped = Tweens::Float(0, 1, 5, [&](float) { seen.push_back("skipped"); });
  Sequence outer = Tweens::NewSequence();
  outer.Append(inner).Append(skipped).AppendCallback([&] { seen.push_back("outer"); }).SetLoops(2);
  // A killed step is passed over at once: its 5 s would otherwise outlast the four frames, while
  // each pass now takes only the 0.25 s of `inner`.
  skipped.Kill();
  StepFrames(4, 0.25);
  EXPECT_EQ(seen, (std::vector<std::string>{"inner", "outer", "inner", "outer"}));
}

TEST_F(TweenSequenceTest, RefusesStepsItCannotRun) {
  platform::LogCapture log;
  Sequence a = Tweens::NewSequence();
  Sequence b = Tweens::NewSequence();
  a.Append(b);
  b.Append(a);  // would contain itself
  EXPECT_TRUE(log.Contains("A sequence cannot contain itself"));
  Sequence c = Tweens::NewSequence();
  // `b` already belongs to `a`, so this is refused and `c` stays empty, which lets it end in the
  // next frame.
  c.Append(b);
  EXPECT_TRUE(log.Contains("A tween already in a sequence cannot be appended to another"));
  platform::Tween done = Tweens::Float(0, 1, 0, [](float) {});
  StepFrames(1);  // `done` ends, and so does the empty `c`
  c.AppendInterval(1);
  EXPECT_TRUE(log.Contains("A finished or killed sequence cannot take more steps"));
  Sequence d = Tweens::NewSequence();
  d.Append(done);
  EXPECT_TRUE(log.Contains("A sequence cannot take a tween that has finished or been killed"));
  d.SetLoops(0);
  EXPECT_TRUE(log.Contains("Sequence loops must be -1 (for ever) or at least 1; got 0, 1 is used"));
}

}  // namespace
}  // namespace tilefall
