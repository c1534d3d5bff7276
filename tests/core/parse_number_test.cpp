/*
 * Tables of text, rule set and expected value run through ParseNumber, once for 32-bit integers
 * and once for floats. An empty optional means the whole text is refused, so no case expects a
 * partial result.
 */
#include "core/parse_number.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tilefall {
namespace {

// With the defaults a minus is accepted, but a plus or surrounding blanks are refused.
const NumberTextRules kStrict{};
// The plus must stand directly before the digits: "+-7" and "+ 7" fail.
const NumberTextRules kBlanksAndPlus{.trim = " \t", .plus = PlusSign::BeforeDigits};
// One plus is removed and the rest parsed with its own sign: "+-8" gives -8, while "++8" leaves
// "+8" and fails. Tabs are not trimmed here.
const NumberTextRules kSpacesAndDroppedPlus{.trim = " ", .plus = PlusSign::Dropped};
const NumberTextRules kDigitsOnly{.minus = false};

TEST(ParseNumberTest, IntegersFollowTheTrimAndSignRules) {
  struct Case {
    const char* text;
    const NumberTextRules* rules;
    std::optional<int32_t> expected;
  };
  // One past either rule or range gives no value: 2147483648 is refused, not wrapped. Leading
  // zeros stay decimal, so "0042" is 42.
  const Case cases[] = {
      {"42", &kStrict, 42},
      {"-42", &kStrict, -42},
      {"+42", &kStrict, std::nullopt},
      {" 42", &kStrict, std::nullopt},
      {"", &kStrict, std::nullopt},
      {"4x", &kStrict, std::nullopt},
      {"4.0", &kStrict, std::nullopt},
      {"2147483647", &kStrict, 2147483647},
      {"2147483648", &kStrict, std::nullopt},
      {"-2147483648", &kStrict, INT32_MIN},
      {"\t+42 ", &kBlanksAndPlus, 42},
      {" -7\t", &kBlanksAndPlus, -7},
      {"+-7", &kBlanksAndPlus, std::nullopt},
      {"++7", &kBlanksAndPlus, std::nullopt},
      {"+", &kBlanksAndPlus, std::nullopt},
      {" \t ", &kBlanksAndPlus, std::nullopt},
      {"+ 7", &kBlanksAndPlus, std::nullopt},
      {" +8 ", &kSpacesAndDroppedPlus, 8},
      {"+-8", &kSpacesAndDroppedPlus, -8},
      {"++8", &kSpacesAndDroppedPlus, std::nullopt},
      {"\t8", &kSpacesAndDroppedPlus, std::nullopt},
      {"0042", &kDigitsOnly, 42},
      {"-042", &kDigitsOnly, std::nullopt},
      {"+042", &kDigitsOnly, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNumber<int32_t>(c.text, *c.rules), c.expected) << '"' << c.text << '"';
}

TEST(ParseNumberTest, FloatsAreFiniteDecimals) {
  struct Case {
    const char* text;
    const NumberTextRules* rules;
    std::optional<float> expected;
  };
  // Digits may be missing on one side of the point, not both. "1e39" exceeds the float range of
  // about 3.4e38 and is refused instead of becoming infinity.
  const Case cases[] = {
      {"1.5", &kStrict, 1.5f},
      {"-.5", &kStrict, -0.5f},
      {"2.", &kStrict, 2.0f},
      {"1e3", &kStrict, 1000.0f},
      {"1E-2", &kStrict, 0.01f},
      {"1,5", &kStrict, std::nullopt},
      {"1e", &kStrict, std::nullopt},
      {".", &kStrict, std::nullopt},
      {"inf", &kStrict, std::nullopt},
      {"nan", &kStrict, std::nullopt},
      {"1e39", &kStrict, std::nullopt},
      {"0x10", &kStrict, std::nullopt},
      {" +2.5\t", &kBlanksAndPlus, 2.5f},
      {"+-2.5", &kBlanksAndPlus, std::nullopt},
      {"+-2.5", &kSpacesAndDroppedPlus, -2.5f},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNumber<float>(c.text, *c.rules), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tilefall
