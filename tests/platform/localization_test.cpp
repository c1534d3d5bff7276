/*
 * Feeds small CSV tables to the static localization store and checks what lookups and on-screen
 * labels give back. Each test loads a table or selects a language, then reads texts through the
 * store or through a label. The store is shared static state, so the order of calls within a test
 * matters: a load replaces the table, and a selection decides which column later lookups use.
 */
#include "platform/ui/localization.h"

#include <gtest/gtest.h>

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_localize.h"
#include "platform/resources.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::Localization;

// The last row quotes a cell holding a comma and a line break, so splitting on commas or lines
// alone would break it. Its Vietnamese cell is empty, which exercises the fallback.
constexpr const char* kTable =
    "KEY,English,Vietnamese,German\n"
    "hello,Hello,Xin chào,Hallo\n"
    "\"quoted\",\"One, two\nthree\",,Eins\n";

class LocalizationTest : public testing::WorldTest {};

TEST_F(LocalizationTest, KeysAreLookedUpInTheCurrentLanguage) {
  ASSERT_TRUE(Localization::LoadCsv(kTable));
  EXPECT_EQ(Localization::languages(), (std::vector<std::string>{"English", "Vietnamese", "German"}));
  Localization::LoadAndSelect("Vietnamese");
  EXPECT_EQ(Localization::language(), "Vietnamese");
  EXPECT_EQ(Localization::Get("hello"), "Xin chào");
  EXPECT_EQ(Localization::Get("quoted"), "One, two\nthree");  // an empty text falls back to the first language
  Localization::SetLanguage("German");
  EXPECT_EQ(Localization::Get("quoted"), "Eins");

  // Capturing starts only here, so the log holds just what the failing lookups and the switch to
  // Thai write.
  platform::Debug::LogCapture log;
  EXPECT_EQ(Localization::Get("no_such_key"), "no_such_key");
  EXPECT_EQ(Localization::Get("no_such_key"), "no_such_key");
  Localization::SetLanguage("Thai");  // not a column: texts of the first language
  EXPECT_EQ(Localization::Get("hello"), "Hello");
  EXPECT_EQ(Localization::language(), "Thai");
  int reports = 0;
  // The bool adds 0 or 1 per line. Two lookups of the same missing key must sum to 1: a key is
  // reported once, not at each lookup.
  for (const auto& line : log.Lines()) reports += line.text == "Localisation key not found: no_such_key";
  EXPECT_EQ(reports, 1);
}

TEST_F(LocalizationTest, BeforeTheTableIsReadAKeyShowsAsItselfWithoutAWarning) {
  platform::Debug::LogCapture log;
  EXPECT_EQ(Localization::Get("hello"), "hello");
  ASSERT_TRUE(Localization::LoadCsv(kTable));
  Localization::LoadAndSelect("English");
  EXPECT_EQ(Localization::Get("hello"), "Hello");
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("not found"), std::string::npos) << line.text;
}

TEST_F(LocalizationTest, LoadingReplacesTheTableAndBadTextKeepsIt) {
  ASSERT_TRUE(Localization::LoadCsv(kTable));
  ASSERT_TRUE(Localization::LoadCsv("KEY,English\nbye,Bye\n"));
  EXPECT_FALSE(Localization::Exists("hello"));
  EXPECT_EQ(Localization::Get("bye"), "Bye");
  // Empty text and a header with a key column but no language are both refused, and the table with
  // "bye" must survive both.
  EXPECT_FALSE(Localization::LoadCsv(""));
  EXPECT_FALSE(Localization::LoadCsv("KEY\n"));
  EXPECT_EQ(Localization::Get("bye"), "Bye");
}

TEST_F(LocalizationTest, LabelsShowingAKeyFollowTheLanguage) {
  ASSERT_TRUE(Localization::LoadCsv(kTable));
  Localization::LoadAndSelect("English");
  auto* object = engine().CreateObject("Title");
  auto* label = object->AddComponent<platform::UILabel>();
  object->AddComponent<platform::UILocalize>()->SetKey("hello");
  StepFrames(1);
  EXPECT_EQ(label->text(), "Hello");
  // No frame is stepped after this switch, so an active label has to change its text during the
  // call itself.
  Localization::LoadAndSelect("German");
  EXPECT_EQ(label->text(), "Hallo");
  object->SetActive(false);
  Localization::LoadAndSelect("Vietnamese");
  EXPECT_EQ(label->text(), "Hallo");  // hidden labels catch up when shown
  object->SetActive(true);
  StepFrames(1);
  EXPECT_EQ(label->text(), "Xin chào");
}

TEST_F(LocalizationTest, InARightToLeftLanguageLabelsSwapLeftAndRight) {
  using Alignment = platform::UILabel::Alignment;
  auto* label = engine().CreateObject("Name")->AddComponent<platform::UILabel>();
  struct Case {
    const char* language;
    Alignment set, drawn;
  };
  // Japanese comes after Arabic on purpose of order: it shows that the swap is undone when the
  // direction changes back.
  const Case cases[] = {{"English", Alignment::Left, Alignment::Left},   {"English", Alignment::Right, Alignment::Right},
                        {"Arabic", Alignment::Left, Alignment::Right},   {"Arabic", Alignment::Right, Alignment::Left},
                        {"Arabic", Alignment::Center, Alignment::Center}, {"Japanese", Alignment::Left, Alignment::Left}};
  for (const Case& c : cases) {
    Localization::LoadAndSelect(c.language);  // a language without a column keeps its direction
    label->SetAlignment(c.set);
    EXPECT_EQ(label->alignment(), c.drawn) << c.language << " " << static_cast<int>(c.set);
    // The authored side stays as set; only the drawn one is swapped. Arabic with Left gives drawn
    // Right and authored Left.
    EXPECT_EQ(label->authoredAlignment(), c.set);
  }
  EXPECT_FALSE(Localization::rightToLeft());
}

TEST_F(LocalizationTest, ThePackedTableHasEveryLanguageOfTheConfiguration) {
  const auto text = platform::Resources::LoadText(
      "bin/12473f722e852e14caeca0d137776df8/c7e0c08e3a9e0f6459899e43c7f206f9/c6f11eb0ceeb5e044b3199208e1a99bf/"
      "0677451f1b02e78498a8e3a79da7a161/MultiLangu");
  ASSERT_TRUE(text);
  ASSERT_TRUE(Localization::LoadCsv(*text));
  for (const char* language : {"English", "Vietnamese", "Arabic", "German", "Korean", "Japanese"}) {
    Localization::LoadAndSelect(language);
    // A miss returns the key itself, so any other result means a text was found.
    EXPECT_NE(Localization::Get("er_parse_song_failed"), "er_parse_song_failed") << language;
  }
}

}  // namespace
}  // namespace tilefall
