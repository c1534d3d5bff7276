// A sprite drawn as the placeholder is found, naming its picture; one off the
// window or cut away by its list is not drawn and is not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hand_made_case.h"

namespace tilefall::gallery::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(PlaceholderPictureRuleTest, FindsEveryPlaceholderDrawn) {
  ShownWidget clipped = Sprite("List/Row[9]/Flag", {10, 1000, 40, 40}, "Ensign/Japanese", true);
  clipped.clip = PixelRect{0, 0, 540, 900};
  const DrawnCase drawn = WindowCase({
      Sprite("Panel/Flag", {10, 10, 40, 40}, "Ensign/English", true),
      Sprite("Panel/Frame", {0, 0, 540, 400}, "ui/panel", false),
      Sprite("Offscreen/Flag", {600, 10, 40, 40}, "Ensign/Korean", true),
      clipped,
  });
  const auto findings = CheckCase(drawn, "placeholder-picture");
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].widget, "Panel/Flag");
  EXPECT_EQ(findings[0].rule, "placeholder-picture");
  EXPECT_THAT(findings[0].message, HasSubstr("'Ensign/English'"));
}

}  // namespace
}  // namespace tilefall::gallery::testing
