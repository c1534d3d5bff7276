/*
 * Checks how a screen wider than the reference is scaled down to a width of 720, first as a plain
 * calculation and then through the request that changes the resolution at the end of a frame.
 */
#include <gtest/gtest.h>

#include "core/config/check_screen_api.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

class CheckScreenAPITest : public testing::WorldTest {};

TEST_F(CheckScreenAPITest, ScalesWideScreensDownToTheReferenceWidth) {
  struct Case {
    int width, height, expectedHeight;
  };
  // The height is scaled by 720 / width, so 1080x2340 gives 2340 * 720 / 1080 = 1560. A result
  // within 3 of the default height becomes that height.
  const Case cases[] = {
      {1080, 1920, 1280},  // exactly the reference
      {1440, 2960, 1480},
      {1080, 2340, 1560},
      {1080, 1923, 1280},  // 1282 lies within 3 of the default height
      {1080, 1926, 1284},  // 1284 does not
      {900, 1601, 1280},   // 1280.8 rounds to 1281, which snaps to 1280
  };
  for (const Case& c : cases) {
    const auto size = CheckScreenAPI::ReferenceSize(c.width, c.height, 720, 1280);
    ASSERT_TRUE(size.has_value()) << c.width << "x" << c.height;
    EXPECT_EQ(size->width, 720);
    EXPECT_EQ(size->height, c.expectedHeight) << c.width << "x" << c.height;
  }
  // A screen as wide as the reference or narrower gives no value, as there is nothing to scale
  // down.
  EXPECT_FALSE(CheckScreenAPI::ReferenceSize(720, 1280, 720, 1280).has_value());
  EXPECT_FALSE(CheckScreenAPI::ReferenceSize(600, 1280, 720, 1280).has_value());
}

// The default height of 2000 keeps these results far from the snapping range, so only the rounding
// shows.
TEST_F(CheckScreenAPITest, HalvesRoundToTheEvenNeighbour) {
  // 1605 * 720 / 1440 = 802.5 -> 802 (even), 1607 * 720 / 1440 = 803.5 -> 804
  EXPECT_EQ(CheckScreenAPI::ReferenceSize(1440, 1605, 720, 2000)->height, 802);
  EXPECT_EQ(CheckScreenAPI::ReferenceSize(1440, 1607, 720, 2000)->height, 804);
}

TEST_F(CheckScreenAPITest, TheResolutionChangesAtTheEndOfTheFrame) {
  platform::Camera::SetScreenSize(1080, 2340);
  CheckScreenAPI::Instance().ResolutionHD();
  // The request is still unset here, and stepping one frame applies it.
  EXPECT_EQ(platform::Screen::requestedResolution().width, 0);
  StepFrames(1);
  const auto& resolution = platform::Screen::requestedResolution();
  EXPECT_EQ(resolution.width, 720);
  EXPECT_EQ(resolution.height, 1560);
  EXPECT_TRUE(resolution.fullScreen);
  EXPECT_EQ(platform::Screen::height(), 1560);
}

}  // namespace
}  // namespace tilefall
