// A character no font of the label's chain has is found, named by its code point;
// Latin letters and digits of a Japanese label and kana of a Latin one come from
// the fallbacks and are not, nor are line breaks and joiners, which draw nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hand_made_layout.h"

namespace tilefall::gallery::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kRule = "missing-glyph";

using MissingGlyphRuleTest = HandMadeLayoutTest;

TEST_F(MissingGlyphRuleTest, FindsACharacterNoFontOfTheChainDraws) {
  const DrawnCase drawn = Build(R"({"name": "Panel", "size": [1080, 1920], "children": [
      {"name": "Broken", "kind": "label", "size": [600, 80], "text": "Level \uDBBF\uDFFD 3 \uDBBF\uDFFD"},
      {"name": "Score", "kind": "label", "size": [600, 80], "font": "DroidSansFallbackFull.ttf", "text": "Score 120 HD"},
      {"name": "Kana", "kind": "label", "size": [600, 80], "text": "\u3042\u3044 ok\n\u200D\u200F"}]})");
  ASSERT_EQ(drawn.widgets.size(), 3u);
  const auto findings = CheckCase(drawn, kRule);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].widget, "Panel/Broken");
  EXPECT_EQ(findings[0].rule, kRule);
  EXPECT_THAT(findings[0].message, HasSubstr("U+FFFFD, which no font of DejaVuSans.ttf's chain draws"));
}

}  // namespace
}  // namespace tilefall::gallery::testing
