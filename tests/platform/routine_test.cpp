/*
 * Checks how coroutine routines start, wait, nest, stop and fail when a component hosts them and
 * the engine steps its frames. A routine runs inside StartRoutine up to its first wait, and later
 * steps resume it. The routines report through pointers to counters or logs owned by the test, so
 * those locals must outlive the last step that resumes them. The expected totals therefore include
 * the work done at the start as well as that done in each frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/routine_scheduler.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

class RoutineTest : public testing::WorldTest {
 protected:
  // Each call creates a new object, so one host can be destroyed or deactivated without touching
  // another.
  Component* Host(const std::string& name = "host") { return engine().CreateObject(name)->AddComponent<Plain>(); }
  struct Plain : Component {};
};

// Counts before it waits, so the total is one for the start plus one for each resumption. It never
// ends by itself and has to be stopped from outside.
Routine CountFrames(int* counter) {
  for (;;) {
    ++*counter;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, RunsAtOnceToTheFirstWaitThenOncePerFrame) {
  int frames = 0;
  Host()->StartRoutine(CountFrames(&frames));
  EXPECT_EQ(frames, 1);
  StepFrames(3);
  EXPECT_EQ(frames, 4);
}

Routine WaitGameThenReal(std::vector<std::string>* log) {
  co_await WaitForSeconds(1.0);
  log->push_back("game " + std::to_string(Time::time()));
  co_await WaitForSecondsRealtime(1.0);
  log->push_back("real");
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
  std::vector<std::string> log;
  Time::SetTimeScale(0.5f);
  Host()->StartRoutine(WaitGameThenReal(&log));
  StepSeconds(1.5);
  EXPECT_TRUE(log.empty());  // only 0.75 s of game time
  // Real time is now 2 s plus one frame, about 1.008 s of game time at half scale. The extra frame
  // keeps the check clear of rounding at exactly 1.0.
  StepSeconds(0.5 + 1.0 / 60);
  ASSERT_EQ(log.size(), 1u);
  // The real-time wait began during the previous step, so 0.95 s is still short of it, and the
  // next 0.1 s passes it.
  StepSeconds(0.95);
  EXPECT_EQ(log.size(), 1u);
  StepSeconds(0.1);
  EXPECT_EQ(log.size(), 2u);
}

Routine Inner(std::vector<std::string>* log) {
  log->push_back("inner start");
  co_await NextFrame();
  log->push_back("inner end");
}

Routine Outer(std::vector<std::string>* log) {
  log->push_back("outer start");
  co_await Inner(log);
  log->push_back("outer after inner");
  co_await NextFrame();
  log->push_back("outer end");
}

TEST_F(RoutineTest, NestedRoutinesResumeTheirCallerWhenTheyEnd) {
  std::vector<std::string> log;
  Host()->StartRoutine(Outer(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
  StepFrames(1);
  // The inner routine's end and the caller's next line happen in the same frame; no extra frame is
  // lost on the return.
  EXPECT_EQ(log.back(), "outer after inner");
  StepFrames(1);
  EXPECT_EQ(log.back(), "outer end");
  EXPECT_EQ(engine().Routines().Count(), 0u);
}

TEST_F(RoutineTest, StopsByHandleAndWithItsObject) {
  int a = 0, b = 0, c = 0;
  auto* host = Host();
  auto handle = host->StartRoutine(CountFrames(&a));
  host->StartRoutine(CountFrames(&b));
  auto* other = Host("other");
  other->StartRoutine(CountFrames(&c));

  host->StopRoutine(handle);
  StepFrames(2);
  // Stopped after its first run, so it stays at 1, while b gains two frames: 1 + 2 = 3.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);

  engine().Destroy(&host->gameObject());
  other->gameObject().SetActive(false);  // deactivation stops routines too
  StepFrames(2);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(engine().Routines().Count(), 0u);
}

Routine Throws(int* reached) {
  co_await NextFrame();
  ++*reached;
  throw std::runtime_error("routine failure");
}

// Lets the exception pass through a co_await, so the test covers a failure below the routine that
// the host started.
Routine ThrowsNested(int* reached) { co_await Throws(reached); }

TEST_F(RoutineTest, ARoutineThatThrowsIsLoggedAndTheLoopGoesOn) {
  int reached = 0, frames = 0;
  auto* host = Host();
  host->StartRoutine(ThrowsNested(&reached));
  host->StartRoutine(CountFrames(&frames));
  LogCapture log;
  StepFrames(3);
  EXPECT_EQ(reached, 1);
  EXPECT_TRUE(log.Contains("A routine stopped with an error: routine failure"));
  // One run at the start and three frames: the failure of its neighbour on the same host costs it
  // nothing.
  EXPECT_EQ(frames, 4);
}

Routine SlowCheck(int* checks) {
  for (;;) {
    ++*checks;
    co_await NextFrame();
  }
}

TEST_F(RoutineTest, TheSlowUpdateStageRunsOncePerItsPeriod) {
  auto* scheduler = engine().CreateObject("timing")->AddComponent<RoutineScheduler>();
  scheduler->SetSlowUpdatePeriod(0.5f);
  int slow = 0, perFrame = 0;
  scheduler->StartRoutine(SlowCheck(&slow), ScheduleStage::SlowUpdate);
  scheduler->StartRoutine(SlowCheck(&perFrame), ScheduleStage::PerFrame);
  // The first run happens at the start, whatever the stage. The later totals include it: 1 + 4
  // slow periods and 1 + 120 frames.
  EXPECT_EQ(slow, 1);
  StepSeconds(2.0);
  EXPECT_EQ(slow, 5);        // at 0.5, 1.0, 1.5 and 2.0 s
  EXPECT_EQ(perFrame, 121);  // every one of 120 frames
}

}  // namespace
}  // namespace tilefall::platform
