/*
 * Feeds small JSON texts to the font table parser and checks both the table it returns and what it
 * logs. A bad entry costs only itself: parsing still returns a table with a default font and at
 * least one fallback, plus one error for the whole text.
 */
#include "platform/render/font_table.h"

#include <gtest/gtest.h>

#include "platform/debug.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

class FontTableTest : public testing::WorldTest {};

TEST_F(FontTableTest, ReadsTheDefaultTheLanguagesAndTheFallbacks) {
  LogCapture log;
  const FontTable table = FontTable::Parse(
      R"({"default": "A.ttf", "languages": {"Korean": "K.ttf"}, "fallbacks": ["K.ttf", "A.ttf"]})", "fonts/fonts.json");
  EXPECT_EQ(table.defaultFont(), "A.ttf");
  EXPECT_EQ(table.ForLanguage("Korean"), "K.ttf");
  // English has no entry of its own, so it gets the default font.
  EXPECT_EQ(table.ForLanguage("English"), "A.ttf");
  EXPECT_EQ(table.fallbacks(), (std::vector<std::string>{"K.ttf", "A.ttf"}));
  EXPECT_TRUE(log.Lines().empty());
}

// Each entry of the wrong type is left out and named in one error that names the file.
TEST_F(FontTableTest, EntriesOfTheWrongTypeAreOneErrorNamingTheFileAndEachEntry) {
  struct Case {
    const char* text;
    const char* named;  // what the error says of the entry
  };
  // Each text holds one bad entry, so exactly one log line is expected. In the third, the valid
  // Thai entry beside the bad Korean one must not be named as a second problem.
  for (const Case& c : {
           Case{R"({"default": 5})", "\"default\" is not a font file name"},
           Case{R"({"languages": ["K.ttf"]})", "\"languages\" is not an object"},
           Case{R"({"languages": {"Korean": 7, "Thai": "T.ttf"}})", "the font of \"Korean\" is not a font file name"},
           Case{R"({"fallbacks": "A.ttf"})", "\"fallbacks\" is not a list"},
           Case{R"({"fallbacks": ["A.ttf", null]})", "a fallback is not a font file name"},
       }) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    const FontTable table = FontTable::Parse(c.text, "fonts/fonts.json");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("fonts/fonts.json"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(c.named), std::string::npos) << log.Lines()[0].text;
    // None of the texts gives a usable default, so the built-in one must stand in.
    EXPECT_EQ(table.defaultFont(), FontTable::kBuiltInDefault);
    // Holds even where the list itself was refused, as with "fallbacks": "A.ttf".
    EXPECT_FALSE(table.fallbacks().empty());
  }
}

}  // namespace
}  // namespace tilefall::platform
