// Whether the frame loop leaves its pace to the display: SDL's answer at once,
// then only a run of frames faster than the display refreshes takes it back.
#include "platform/display_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace tilefall::platform {
namespace {

struct Case {
  const char* what;
  bool vsyncReported;
  int refreshRate;
  std::vector<double> frames;  // seconds each paced frame took
  bool paces;                  // after those frames
};

TEST(DisplayPacingTest, TheFramesConfirmOrOverruleWhatSdlReports) {
  const std::vector<Case> cases = {
      {"SDL reports vsync: trusted before any frame", true, 60, {}, true},
      {"SDL reports none: the limiter paces", false, 60, {}, false},
      {"frames at the refresh rate", true, 60, std::vector<double>(30, 1.0 / 60), true},
      {"slow frames, two refreshes each", true, 60, std::vector<double>(30, 2.0 / 60), true},
      {"a run of frames far faster than the display", true, 60, std::vector<double>(8, 0.002), false},
      {"one frame short of the run", true, 60, std::vector<double>(7, 0.002), true},
      // After a hitch a display may take a queued frame at once; the next waits again.
      {"short frames after hitches, never a run", true, 60,
       {0.05, 0.003, 0.017, 0.05, 0.003, 0.017, 0.05, 0.003, 0.017, 0.05, 0.003, 0.017}, true},
      {"a 144 Hz display paces at its own rate", true, 144, std::vector<double>(30, 1.0 / 144), true},
      {"unknown rate: only frames under 1/200 s doubt it", true, 0, std::vector<double>(30, 1.0 / 144), true},
      {"unknown rate, frames that no display gives", true, 0, std::vector<double>(8, 0.001), false},
  };
  for (const Case& c : cases) {
    DisplayPacing pacing(c.vsyncReported, c.refreshRate);
    for (double seconds : c.frames) pacing.OnPacedFrame(seconds);
    EXPECT_EQ(pacing.DisplayPaces(), c.paces) << c.what;
  }
}

TEST(DisplayPacingTest, OnceOverruledTheLimiterKeepsPacing) {
  DisplayPacing pacing(true, 60);
  for (int i = 0; i < DisplayPacing::kShortFramesInARow; ++i) pacing.OnPacedFrame(0.001);
  ASSERT_FALSE(pacing.DisplayPaces());
  for (int i = 0; i < 60; ++i) pacing.OnPacedFrame(1.0 / 60);
  EXPECT_FALSE(pacing.DisplayPaces());
}

}  // namespace
}  // namespace tilefall::platform
