#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "platform/engine.h"
#include "platform/frame_time.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

class FrameTimeTest : public testing::WorldTest {};

TEST_F(FrameTimeTest, CountsFramesAndTime) {
  StepFrames(3, 0.02);
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.06, 1e-9);
  EXPECT_NEAR(Time::time(), 0.06, 1e-6);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
}

// Scrolling uses the smoothed frame time while the audio runs in real time: over any
// run the smoothed sum never runs ahead of the real one and lags it by at most the
// current frame, whatever the jitter.
TEST_F(FrameTimeTest, SmoothedFrameTimeNeverDriftsFromRealTime) {
  std::mt19937 random(42);
  std::uniform_real_distribution<double> jitter(0.008, 0.030);
  double realSum = 0, smoothSum = 0;
  for (int frame = 0; frame < 20000; ++frame) {
    double dt = jitter(random);
    if (frame % 997 == 0) dt = 0.25;   // an occasional hitch
    if (frame % 501 == 0) dt = 0.001;  // and a very short frame
    engine().Step(dt);
    realSum += Time::unscaledDeltaTime();
    smoothSum += Time::smoothDeltaTime();
    // The tolerance covers the float rounding of the two sums over the whole run.
    ASSERT_GE(realSum - smoothSum, -1e-4) << "frame " << frame;
    ASSERT_LE(realSum - smoothSum, dt + 1e-4) << "frame " << frame;
  }
}

TEST_F(FrameTimeTest, SmoothedFrameTimeSmoothsJitter) {
  // Alternating 10 ms / 23.3 ms frames: the smoothed value stays near their mean.
  for (int i = 0; i < 200; ++i) engine().Step(i % 2 ? 0.010 : 0.0233);
  EXPECT_NEAR(Time::smoothDeltaTime(), 0.01665, 0.004);
}

}  // namespace
}  // namespace tilefall::platform
