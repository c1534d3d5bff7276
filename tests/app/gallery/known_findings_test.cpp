// The reviewed list of known findings: wildcards, comments, a malformed line, and
// which lines count as no longer found (only those the run drew the languages
// and sizes of).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "gallery/known_findings.h"

namespace tilefall::gallery::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A finding on a fixed screen, state and window size, so that a test varies only language, widget
// and rule.
CaseFinding Found(std::string language, std::string widget, std::string rule = "outside-screen") {
  return {"language_popup", "open", std::move(language), "540x960", {std::move(rule), std::move(widget), "why"}};
}

// The order matters: the lookups come first because a line that has let a finding pass is no
// longer reported by Unmatched.
TEST(KnownFindingsTest, LetsListedFindingsPassAndNamesTheLinesThatNoLongerMatch) {
  std::string error;
  KnownFindings list = KnownFindings::Parse(
      "# the language popup is larger than the window\n"
      "language_popup | open | * | * | Panel/Title | outside-screen\n"
      "language_popup | open | Japanese | 540x960 | Panel/Name | untranslated-text  # names in English\n"
      "language_popup | open | Arabic | 1920x1080 | Panel/Name | untranslated-text\n"
      "\n"
      "splash | loading | * | 540x960 | Splash/Progress | outside-screen\n"
      "language_popup | * | * | * | Panel/Row[*]/Flag | placeholder-picture\n",
      error);
  ASSERT_EQ(error, "");
  // Seven lines are parsed, but the comment line and the blank one are not entries.
  EXPECT_EQ(list.size(), 5u);
  // The star inside the brackets stands for the row number, here 12, while the rest of the path
  // must still be equal, so Row[12]/Name is refused below.
  EXPECT_TRUE(list.Allows(Found("Korean", "Panel/Row[12]/Flag", "placeholder-picture")));
  EXPECT_FALSE(list.Allows(Found("Korean", "Panel/Row[12]/Name", "placeholder-picture")));
  EXPECT_TRUE(list.Allows(Found("English", "Panel/Title")));
  EXPECT_TRUE(list.Allows(Found("Japanese", "Panel/Name", "untranslated-text")));
  // The widget and rule are listed for Japanese and Arabic only, so the same finding in Russian is
  // not known.
  EXPECT_FALSE(list.Allows(Found("Russian", "Panel/Name", "untranslated-text")));
  EXPECT_FALSE(list.Allows(Found("English", "Panel/Title", "overlapping-text")));
  EXPECT_EQ(KnownForm(Found("English", "Panel/Title")), "language_popup | open | English | 540x960 | Panel/Title | outside-screen");

  // Arabic at 1920 x 1080 was not drawn: its line is not stale.
  EXPECT_THAT(list.Unmatched({"English", "Japanese"}, {{540, 960}}),
              ElementsAre("splash | loading | * | 540x960 | Splash/Progress | outside-screen"));
  // The splash line is still unmatched, but it is tied to 540x960, which this run did not draw.
  // The lines open to all sizes were matched above.
  EXPECT_THAT(list.Unmatched({"English"}, {{1080, 1920}}), IsEmpty());
}

TEST(KnownFindingsTest, AMalformedLineIsAnError) {
  std::string error;
  KnownFindings::Parse("splash | loading | * | 540x960 | Splash/Progress\n", error);
  EXPECT_THAT(error, HasSubstr("line 1"));
  // Emptied so that the next check cannot pass on the message left by the first parse.
  error.clear();
  // All six fields are present this time, but the size is blank; a field meant to match anything
  // has to be written as a star.
  KnownFindings::Parse("splash | loading | * |  | Splash/Progress | outside-screen\n", error);
  EXPECT_THAT(error, HasSubstr("line 1"));
}

TEST(WindowSizesTest, ReadsAListOfSizesAndRefusesAnythingElse) {
  const auto sizes = ParseWindowSizes("540x960,1920x1080");
  ASSERT_TRUE(sizes);
  EXPECT_THAT(*sizes, ElementsAre(WindowSize{540, 960}, WindowSize{1920, 1080}));
  // An empty list, a missing side, a zero, a negative number and an oversized one each make the
  // whole text refused.
  for (const char* bad : {"", "540", "540x", "x960", "0x960", "540x-960", "99999999x1"})
    EXPECT_FALSE(ParseWindowSizes(bad)) << bad;
}

}  // namespace
}  // namespace tilefall::gallery::testing
