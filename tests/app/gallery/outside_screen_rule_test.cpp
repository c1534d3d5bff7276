// A control or text partly off the screen is found; one wholly off (parked), a
// full-screen backdrop, what a popup's dim covers and a row cut by its list are not; at 1920 x 1080 the
// letterbox bars count as off the screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery/rules/rule.h"
#include "hand_made_case.h"

namespace tilefall::gallery::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kRule = "outside-screen";

TEST(OutsideScreenRuleTest, FindsWhatIsPartlyOffTheScreenOnly) {
  ShownWidget dim = Sprite("Dim", {-20, -20, 580, 1000});
  dim.fullScreenDim = true;
  ShownWidget dimButton = Control("DimButton", {-20, -20, 580, 1000});
  dimButton.fullScreenDim = true;
  ShownWidget row = Label("List/Row[3]/Title", {100, 900, 200, 100});
  row.clip = PixelRect{0, 100, 540, 840};  // the list ends at 940: the row is cut there, not by the screen
  ShownWidget underDim = Label("Home/LastSong/Name", {400, 200, 200, 30});
  underDim.covered = true;
  const DrawnCase drawn = WindowCase({
      Label("Panel/Title", {-83, 10, 300, 40}),          // cut at the left
      Control("Panel/Close", {500, 20, 80, 80}),          // cut at the right
      Label("Panel/Fits", {0, 0, 540, 40}),               // touches the edges: fits
      Control("Parked/Button", {600, 100, 100, 100}),     // wholly off: not seen
      Sprite("Panel/Frame", {-50, -50, 640, 1060}),       // a picture, not a control
      Label("Panel/Empty", {-40, 0, 100, 40}, ""),        // draws nothing
      dim, dimButton, row, underDim,
  });
  EXPECT_THAT(Broken(drawn, kRule), ElementsAre("Panel/Title", "Panel/Close"));
}

TEST(OutsideScreenRuleTest, TheLetterboxBarsAreOffTheScreen) {
  const PixelRect design{656, 0, 608, 1080};
  const DrawnCase drawn = WindowCase(
      {Label("Bar/Counter", {600, 10, 120, 40}), Control("Bar/Inside", {700, 10, 100, 100})}, 1920, 1080, design);
  EXPECT_THAT(Broken(drawn, kRule), ElementsAre("Bar/Counter"));
  EXPECT_THAT(Broken(WindowCase({Label("Bar/Counter", {700, 10, 120, 40})}, 1920, 1080, design), kRule), IsEmpty());
}

}  // namespace
}  // namespace tilefall::gallery::testing
