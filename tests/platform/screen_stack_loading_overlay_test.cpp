/*
 * Checks when the loading overlay appears and disappears, by stepping time after a request to show
 * it. A request and actual visibility are separate states: the delay lies between them, and hiding
 * ends both. The overlay belongs to the screen stack manager's single instance, so the tests reach
 * it through that.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/screen_stack/screen_stack_manager.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

class LoadingOverlayTest : public testing::WorldTest {
 protected:
  LoadingOverlay& overlay() { return ScreenStackManager::Instance().loadingOverlay(); }
};

TEST_F(LoadingOverlayTest, AppearsOnlyAfterTheDelayWithItsBackdropAlpha) {
  // The arguments are the backdrop alpha, the time-out and the delay, times in seconds; a time-out
  // of 0 means none.
  overlay().Show(0.6f, 0, 0.5f);
  EXPECT_TRUE(overlay().IsRequested());
  EXPECT_FALSE(overlay().IsVisible());
  EXPECT_EQ(overlay().backdropAlpha(), 0.0f);
  StepSeconds(0.45);
  EXPECT_FALSE(overlay().IsVisible());
  StepSeconds(0.06);
  EXPECT_TRUE(overlay().IsVisible());
  EXPECT_FLOAT_EQ(overlay().backdropAlpha(), 0.6f);

  StepSeconds(60);  // no time-out: stays until hidden
  EXPECT_TRUE(overlay().IsVisible());
  overlay().Hide();
  EXPECT_FALSE(overlay().IsVisible());
  EXPECT_FALSE(overlay().IsRequested());
  EXPECT_EQ(overlay().backdropAlpha(), 0.0f);
}

TEST_F(LoadingOverlayTest, HiddenWithinTheDelayItNeverAppears) {
  overlay().Show(0.6f, 0, 0.5f);
  StepSeconds(0.2);
  overlay().Hide();
  StepSeconds(1);
  EXPECT_FALSE(overlay().IsVisible());
}

TEST_F(LoadingOverlayTest, HidesItselfAfterTheTimeOutAndSaysSo) {
  int timedOut = 0;
  overlay().onTimedOut.Add([&] { ++timedOut; });
  overlay().Show(0.3f, 2, 0);
  EXPECT_TRUE(overlay().IsVisible());  // no delay: visible at once
  StepSeconds(1.5);
  overlay().Show(0.3f, 2, 0);  // shown again: the time-out starts afresh
  // 3.4 s after the first request but only 1.9 s after the second, so a time-out of 2 s that had
  // not restarted would already have fired.
  StepSeconds(1.9);
  EXPECT_TRUE(overlay().IsVisible());
  EXPECT_EQ(timedOut, 0);
  StepSeconds(0.2);
  EXPECT_FALSE(overlay().IsVisible());
  EXPECT_FALSE(overlay().IsRequested());
  EXPECT_EQ(timedOut, 1);
  StepSeconds(5);
  EXPECT_EQ(timedOut, 1);
}

TEST_F(LoadingOverlayTest, ATimeOutShorterThanTheDelayNeverShowsIt) {
  int timedOut = 0;
  overlay().onTimedOut.Add([&] { ++timedOut; });
  // The time-out counts from the request, not from the appearance: it ends the request at 0.3 s,
  // before the delay of 0.5 s is over, and still notifies.
  overlay().Show(0.6f, 0.3f, 0.5f);
  StepSeconds(1);
  EXPECT_FALSE(overlay().IsVisible());
  EXPECT_EQ(timedOut, 1);
}

// Values outside the range go to the nearer end, and NaN, which has no nearer end, gives 0.
TEST_F(LoadingOverlayTest, BackdropAlphaIsKeptWithinZeroAndOne) {
  const struct {
    float asked;
    float drawn;
  } cases[] = {{0.6f, 0.6f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}};
  for (const auto& c : cases) {
    overlay().Show(c.asked, 0, 0);
    EXPECT_EQ(overlay().backdropAlpha(), c.drawn) << c.asked;
    overlay().Hide();
  }
}

}  // namespace
}  // namespace tilefall::platform
