// Texts over each other, and a text running into a button it is not part of, are
// found; letters that only touch, a shadow under its text, a caption on its own
// button (or wholly on one) and what lies under a popup's dim are not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hand_made_case.h"

namespace tilefall::gallery::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kRule = "overlapping-text";

TEST(OverlappingTextRuleTest, FindsTextsOverEachOther) {
  const DrawnCase drawn = WindowCase({
      Label("Row/Name", {20, 100, 300, 40}, "Сдвиг звука"),
      Label("Row/Value", {280, 100, 80, 40}, "0 ms"),      // runs 40 px into the name
      Label("Row/Below", {20, 136, 300, 40}, "Next line"),  // touches the name by 4 px
      Label("Title", {20, 10, 300, 40}, "Settings"),
      Label("TitleShadow", {23, 13, 300, 40}, "Settings"),  // a shadow under the title
  });
  EXPECT_THAT(Broken(drawn, kRule), ElementsAre("Row/Name"));
}

TEST(OverlappingTextRuleTest, FindsATextOverAnotherButton) {
  ShownWidget dimmedButton = Control("Home/Play", {0, 400, 540, 100});
  dimmedButton.covered = true;
  const DrawnCase drawn = WindowCase({
      Label("Row/Name", {20, 100, 300, 40}, "Audio offset"),
      Control("Row/Minus", {290, 95, 60, 50}),
      Control("Row/Plus", {470, 95, 60, 50}),
      Label("Row/Plus/Caption", {480, 100, 40, 40}, "+", "Row/Plus"),
      Control("Item/LockBG", {0, 200, 540, 100}),
      Label("Item/Title", {100, 220, 200, 40}, "Greensleeves"),  // drawn on the item's lock
      dimmedButton,
      Label("Popup/Message", {20, 420, 500, 40}, "Welcome back"),
  });
  EXPECT_THAT(Broken(drawn, kRule), ElementsAre("Row/Name"));
}

TEST(OverlappingTextRuleTest, TextsApartPass) {
  EXPECT_THAT(Broken(WindowCase({Label("A", {0, 0, 100, 40}), Label("B", {0, 50, 100, 40}),
                                 Control("C", {200, 0, 100, 100})}),
                     kRule),
              IsEmpty());
}

}  // namespace
}  // namespace tilefall::gallery::testing
