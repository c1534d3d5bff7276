// A line wider than its box that neither shrinks, wraps nor is cut is found, and
// wrapped lines that run below their box; the same text shrunk, cut with "…" or
// wrapped within its box is not, nor a short one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "hand_made_layout.h"

namespace tilefall::gallery::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kRule = "text-overflow";

using TextOverflowRuleTest = HandMadeLayoutTest;

TEST_F(TextOverflowRuleTest, FindsTextsThatPassTheirBoxUnfitted) {
  const DrawnCase drawn = Build(R"({"name": "Row", "size": [1080, 1920], "children": [
      {"name": "Plain", "kind": "label", "size": [300, 60], "fontSize": 44, "text": "Audio offset calibration"},
      {"name": "Shrunk", "kind": "label", "size": [300, 60], "fontSize": 44, "fit": true, "text": "Audio offset calibration"},
      {"name": "Cut", "kind": "label", "size": [300, 60], "fontSize": 44, "fit": "ellipsis", "text": "Audio offset calibration"},
      {"name": "Wrapped", "kind": "label", "size": [300, 200], "fontSize": 44, "wrap": true, "text": "Audio offset calibration"},
      {"name": "Spilling", "kind": "label", "size": [300, 60], "fontSize": 44, "wrap": true, "text": "Audio offset calibration"},
      {"name": "Short", "kind": "label", "size": [300, 60], "fontSize": 44, "text": "Audio"}]})");
  ASSERT_EQ(drawn.widgets.size(), 6u);
  const auto findings = CheckCase(drawn, kRule);
  std::vector<std::string> broken;
  for (const Finding& finding : findings) broken.push_back(finding.widget);
  EXPECT_THAT(broken, ElementsAre("Row/Plain", "Row/Spilling"));
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_THAT(findings[0].message, HasSubstr("wide in its box of 150 px, and neither shrinks, wraps nor is cut"));
  EXPECT_THAT(findings[1].message, HasSubstr("tall in its box of 30 px, wrapped"));
}

}  // namespace
}  // namespace tilefall::gallery::testing
