/*
 * Feeds tab-separated level tables to ConfigUserLevel and checks the rows, the lookups and the
 * highest level that come out. Text goes in through AppendFromText, which adds all rows of a text
 * or, on the first bad line, none of them and logs one error. GetLevelMax then walks from level 1
 * along the rows, so its result depends on gaps and on the distance given in each row. The last
 * test puts the packed table through the same path and checks that its totals add up.
 */
#include "core/levels/config_user_level.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/game_manager.h"
#include "platform/debug.h"
#include "support/case_names.h"

namespace tilefall {
namespace {

// Each total is the previous total plus the previous distance: 100 + 200 = 300, then 300 + 300 =
// 600. The distance of 0 in the last row marks the end of the levels.
const char* kFourLevels =
    "level\tEXPInTotal\tExpNeedtoNextLevel\tRewardRuby\tMultiExp\n"
    "1\t0\t100\t0\t1\n"
    "2\t100\t200\t5\t1\n"
    "3\t300\t300\t10\t1.5\n"
    "4\t600\t0\t20\t1\n";

TEST(ConfigUserLevel, ReadsRowsByLevelInColumnOrder) {
  ConfigUserLevel table;
  ASSERT_TRUE(table.AppendFromText(kFourLevels));
  EXPECT_EQ(table.Count(), 4u);
  const ConfigUserLevelItem* row = table.GetConfigUserByLevel(3);
  ASSERT_NE(row, nullptr);
  // The text has five columns but the item has six values: the last is worked out from the row,
  // here 10 * 1.5 = 15.
  EXPECT_EQ(*row, (ConfigUserLevelItem{3, 300, 300, 10, 1.5f, 15}));
  EXPECT_EQ(table.GetConfigUserByLevel(5), nullptr);
  EXPECT_EQ(table.GetConfigUserByLevel(0), nullptr);
  EXPECT_EQ(table.GetLevelMax(), 4);
}

TEST(ConfigUserLevel, FirstLineIsAlwaysTheHeader) {
  ConfigUserLevel table;
  // The first line would be a valid row, yet it is dropped without a look at its contents. A table
  // saved without a header therefore loses its first level without an error.
  ASSERT_TRUE(table.AppendFromText("1\t0\t100\t0\t1\n2\t100\t0\t5\t1\n"));
  EXPECT_EQ(table.GetConfigUserByLevel(1), nullptr);  // taken as the header
  EXPECT_NE(table.GetConfigUserByLevel(2), nullptr);
}

TEST(ConfigUserLevel, SkipsCommentsEmptyLinesAndCarriageReturns) {
  ConfigUserLevel table;
  // Two rows remain: the comment line, the empty lines and the line of blanks alone add nothing.
  // The carriage return after 1.25 must be cut off, or the number would not parse.
  ASSERT_TRUE(table.AppendFromText("header\r\n// a note\t1\r\n\r\n1\t0\t100\t0\t1.25\r\n\n   \n2\t100\t0\t5\t1"));
  EXPECT_EQ(table.Count(), 2u);
  EXPECT_FLOAT_EQ(table.GetConfigUserByLevel(1)->MultiExp, 1.25f);
  EXPECT_EQ(table.GetConfigUserByLevel(2)->RewardRuby, 5);  // last line without a line feed
}

TEST(ConfigUserLevel, AppendAddsToTheRowsAlreadyThere) {
  ConfigUserLevel table;
  ASSERT_TRUE(table.AppendFromText("h\n1\t0\t100\t0\t1\n"));
  // Each text brings its own header, also when the table already has rows.
  ASSERT_TRUE(table.AppendFromText("h\n2\t100\t0\t5\t1\n"));
  EXPECT_EQ(table.Count(), 2u);
  EXPECT_EQ(table.GetLevelMax(), 2);
}

// `what` names the case in the test's name, `text` is the input, and `reason` is the exact middle
// part of the expected log line.
struct BadTable {
  const char* what;
  const char* text;
  const char* reason;
};

class ConfigUserLevelRejects : public ::testing::TestWithParam<BadTable> {};

TEST_P(ConfigUserLevelRejects, WholeTextAndLogsWhy) {
  const auto& c = GetParam();
  ConfigUserLevel table;
  // This row shows that a rejected text leaves earlier rows alone, and it is the level that the
  // "already in the table" case collides with.
  ASSERT_TRUE(table.AppendFromText("h\n9\t900\t0\t0\t1\n"));
  // Started after the good text, so the single expected line can only come from the bad one.
  Debug::LogCapture capture;
  EXPECT_FALSE(table.AppendFromText(c.text)) << c.what;
  EXPECT_EQ(table.Count(), 1u) << "rows before the bad line must not be added either";
  ASSERT_EQ(capture.Lines().size(), 1u);
  EXPECT_EQ(capture.Lines()[0].level, platform::LogLevel::Error);
  EXPECT_EQ(capture.Lines()[0].text, std::string("Fail To Parse configSongData:") + c.reason + "\n" + c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigUserLevelRejects,
    ::testing::Values(
        BadTable{"short row", "h\n1\t0\t100\t0\t1\n2\t100\t0\n", "line 3: 3 fields, 5 expected"},
        BadTable{"letters in an integer", "h\n1\t0\tabc\t0\t1\n",
                 "line 2, column 3 (ExpNeedtoNextLevel): \"abc\" is not an integer"},
        BadTable{"decimal in an integer column", "h\n1\t0.5\t100\t0\t1\n",
                 "line 2, column 2 (EXPInTotal): \"0.5\" is not an integer"},
        BadTable{"decimal comma", "h\n1\t0\t100\t0\t1,5\n", "line 2, column 5 (MultiExp): \"1,5\" is not a number"},
        BadTable{"integer out of range", "h\n1\t0\t99999999999\t0\t1\n",
                 "line 2, column 3 (ExpNeedtoNextLevel): \"99999999999\" is not an integer"},
        BadTable{"empty cell", "h\n1\t\t100\t0\t1\n", "line 2, column 2 (EXPInTotal): \"\" is not an integer"},
        BadTable{"not a number multiplier", "h\n1\t0\t100\t0\tnan\n",
                 "line 2, column 5 (MultiExp): \"nan\" is not a number"},
        BadTable{"level twice in one text", "h\n1\t0\t100\t0\t1\n1\t5\t100\t0\t1\n", "line 3: level 1 appears twice"},
        BadTable{"level already in the table", "h\n9\t0\t100\t0\t1\n", "line 2: level 9 appears twice"}),
    testing::CaseNameFrom(&BadTable::what));

TEST(ConfigUserLevel, LevelMaxOfATableWithoutLevelOneIsZeroWithAWarning) {
  ConfigUserLevel table;
  // The walk starts at level 1, so rows 2 and 3 are never reached and the result is 0.
  ASSERT_TRUE(table.AppendFromText("h\n2\t0\t100\t0\t1\n3\t100\t0\t0\t1\n"));
  Debug::LogCapture capture;
  EXPECT_EQ(table.GetLevelMax(), 0);
  EXPECT_TRUE(capture.ContainsSubstring("no row for level 1"));
}

TEST(ConfigUserLevel, LevelMaxStopsAtAGapInTheLevels) {
  ConfigUserLevel table;
  // Rows 1 and 2 lead on, row 3 is missing: the walk ends past row 2.
  ASSERT_TRUE(table.AppendFromText("h\n1\t0\t100\t0\t1\n2\t100\t100\t0\t1\n4\t300\t0\t0\t1\n"));
  // Row 2 still has a distance of 100, so the walk moves on to 3 and stops there. The result can
  // thus be a level that has no row: callers must check the lookup for null.
  EXPECT_EQ(table.GetLevelMax(), 3);
  ConfigUserLevel single;
  ASSERT_TRUE(single.AppendFromText("h\n1\t0\t0\t0\t1\n"));
  // A distance of 0 ends the walk on the row itself.
  EXPECT_EQ(single.GetLevelMax(), 1);
}

TEST(ConfigUserLevel, PackedTableLoads) {
  const char* assets = std::getenv("TILEFALL_ASSETS");
  // Checked first, because building a path from a null pointer is undefined.
  ASSERT_NE(assets, nullptr);
  // Binary mode passes the bytes on unchanged, line endings included.
  std::ifstream in(std::filesystem::path(assets) / GameManager::BUILTIN_DATA_FOLDER / "boot.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  ConfigUserLevel table;
  ASSERT_TRUE(table.AppendFromText(text.str()));
  EXPECT_EQ(table.GetLevelMax(), 120);
  const ConfigUserLevelItem* row = table.GetConfigUserByLevel(100);
  ASSERT_NE(row, nullptr);
  EXPECT_GT(row->ExpNeedtoNextLevel, 0);
  // Every level starts where the previous one plus its distance ends.
  for (int32_t level = 2; level <= 120; ++level) {
    const auto* previous = table.GetConfigUserByLevel(level - 1);
    const auto* current = table.GetConfigUserByLevel(level);
    // Asserted, because this row becomes `previous` in the next round and is dereferenced without
    // a check. Row 1 exists, since the walk above got past it.
    ASSERT_NE(current, nullptr) << level;
    EXPECT_EQ(current->EXPInTotal, previous->EXPInTotal + previous->ExpNeedtoNextLevel) << level;
  }
}

}  // namespace
}  // namespace tilefall
