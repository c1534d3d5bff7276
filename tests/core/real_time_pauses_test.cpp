// The start-up's pauses on the manual clock: a chain of short pauses pays the
// frames' rounding once in all, not once for each pause.
#include "core/startup/real_time_pauses.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/component.h"
#include "platform/frame_time.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::Time;

// Records, for each pause of the chain, how many frames after the chain's start it ended.
platform::Routine Chain(RealTimePauses pauses, std::vector<double> seconds, std::vector<int64_t>* endedIn) {
  const int64_t start = Time::frameCount();
  for (double s : seconds) {
    co_await pauses.For(s);
    endedIn->push_back(Time::frameCount() - start);
  }
}

class RealTimePausesTest : public testing::WorldTest {
 protected:
  platform::Component* Host() { return engine().CreateObject("host")->AddComponent<Plain>(); }
  struct Plain : platform::Component {};
  RealTimePauses pauses;
};

TEST_F(RealTimePausesTest, AChainOfPausesEndsWhenTheirSumIsDueNotAFrameLaterForEach) {
  struct Case {
    const char* what;
    std::vector<double> seconds;
    double frame;
    std::vector<int64_t> endedIn;
  };
  const std::vector<Case> cases = {
      // Due at 10, 20, 30 and 40 ms: frames at 16.7, 33.3, 33.3 and 50 ms.
      {"four 10 ms pauses at 60 frames a second", {0.01, 0.01, 0.01, 0.01}, 1.0 / 60, {1, 2, 2, 3}},
      // Due at 40 and 80 ms, not at 50 + 40 = 90 ms.
      {"two 40 ms pauses", {0.04, 0.04}, 1.0 / 60, {3, 5}},
      {"a pause of nothing costs no frame", {0.0, 0.01}, 1.0 / 60, {0, 1}},
      // Frames of 100 ms: the chain's first 90 ms are over in the first frame.
      {"slow frames", {0.01, 0.01, 0.05, 0.02, 0.05}, 0.1, {1, 1, 1, 1, 2}},
  };
  for (const Case& c : cases) {
    StepFrames(1, c.frame);
    std::vector<int64_t> endedIn;
    Host()->StartRoutine(Chain(pauses, c.seconds, &endedIn));
    StepFrames(20, c.frame);
    EXPECT_EQ(endedIn, c.endedIn) << c.what;
  }
}

TEST_F(RealTimePausesTest, APauseAskedForInALaterFrameCountsFromThatFrame) {
  std::vector<int64_t> endedIn;
  Host()->StartRoutine(Chain(pauses, {0.01}, &endedIn));
  StepFrames(10);
  ASSERT_EQ(endedIn, std::vector<int64_t>{1});
  // Nine frames after the last pause ended: 30 ms from now, two frames.
  Host()->StartRoutine(Chain(pauses, {0.03}, &endedIn));
  StepFrames(5);
  EXPECT_EQ(endedIn, (std::vector<int64_t>{1, 2}));
}

}  // namespace
}  // namespace tilefall
