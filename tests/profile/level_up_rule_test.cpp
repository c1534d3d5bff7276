/*
 * Checks how experience awards and forced levels change a player's level and total experience,
 * against one small fixed level table. The rule takes level and total as in-out arguments, so an
 * award case compares three results: the levels reached, the new level and the new total. Separate
 * tests cover the final level, absent rows and a null table, where the captured log is part of the
 * expected result.
 */
#include "profile/level_up_rule.h"

#include <gtest/gtest.h>

#include "core/levels/config_user_level.h"
#include "platform/debug.h"
#include "support/case_names.h"

namespace tilefall {
namespace {

// level, total, to-next, reward, multiplier
ConfigUserLevel FourLevels() {
  ConfigUserLevel table;
  // The totals add up: 100 + 200 = 300 for level 3, 300 + 300 = 600 for level 4. EXPECT is used
  // because an ASSERT macro returns without a value, which does not compile in a function
  // returning a table.
  EXPECT_TRUE(table.AppendFromText(
      "level\tEXPInTotal\tExpNeedtoNextLevel\tRewardRuby\tMultiExp\n"
      "1\t0\t100\t0\t1\n2\t100\t200\t5\t1\n3\t300\t300\t10\t1\n4\t600\t0\t20\t1\n"));
  return table;
}

struct Award {
  int32_t level, totalExp, exp;
  int32_t expectLevel, expectExp;
  std::vector<int32_t> reached;
};

// GoogleTest finds this by argument type, and PrintToString uses it for the case names below. Two
// cases with the same start and award would get the same name, which GoogleTest refuses.
void PrintTo(const Award& a, std::ostream* os) {
  *os << "level " << a.level << ", " << a.totalExp << " exp, +" << a.exp;
}

class LevelUpRuleAwards : public ::testing::TestWithParam<Award> {};

TEST_P(LevelUpRuleAwards, ClimbsAtMostOneLevel) {
  const Award& a = GetParam();
  const ConfigUserLevel table = FourLevels();
  int32_t level = a.level, totalExp = a.totalExp;
  EXPECT_EQ(LevelUpRule::AddExpForUser(level, totalExp, a.exp, &table), a.reached);
  EXPECT_EQ(level, a.expectLevel);
  EXPECT_EQ(totalExp, a.expectExp);
}

// An award of 500 on 90 would give 590, past the totals of levels 2 and 3, so the climb ends at 2
// with 299. In the last case 2147483000 + 5000 exceeds int32_t, so the total stops at its largest
// value.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelUpRuleAwards,
    ::testing::Values(Award{1, 90, 50, 2, 140, {2}},     // reaches level 2
                      Award{1, 90, 500, 2, 299, {2}},    // held just below level 3's 300
                      Award{1, 0, 10, 1, 10, {}},        // not yet there
                      Award{1, 90, 10, 2, 100, {2}},     // exactly at the start of level 2
                      Award{3, 320, 500, 3, 820, {}},    // row 4 is final: experience grows, level stays
                      Award{3, 820, 100, 3, 820, {}},    // past the final row's total: nothing added
                      Award{3, 601, 100, 3, 601, {}},    // one past it as well
                      Award{3, 600, 100, 3, 700, {}},    // at the final row's total it still counts
                      Award{1, 90, 0, 1, 90, {}},        // nothing to add
                      Award{1, 90, -20, 1, 90, {}},      // negative awards change nothing
                      Award{2, 2147483000, 5000, 3, 2147483647, {3}}),  // no overflow
    [](const ::testing::TestParamInfo<Award>& info) {
      return testing::CaseName(::testing::PrintToString(info.param));
    });

// Level 4 has no next row either, but as the final level it must not log a warning, unlike level 7
// in the next test.
TEST(LevelUpRule, FinalLevelAddsNothingQuietly) {
  const ConfigUserLevel table = FourLevels();
  int32_t level = 4, totalExp = 650;
  Debug::LogCapture capture;
  EXPECT_TRUE(LevelUpRule::AddExpForUser(level, totalExp, 50, &table).empty());
  EXPECT_EQ(totalExp, 650);
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(LevelUpRule, MissingRowsWarnAndChangeNothing) {
  const ConfigUserLevel table = FourLevels();
  int32_t level = 7, totalExp = 5;  // the table has no row 8 (nor 7)
  {
    Debug::LogCapture capture;
    EXPECT_TRUE(LevelUpRule::AddExpForUser(level, totalExp, 1000, &table).empty());
    EXPECT_TRUE(capture.Contains("Level table has no row for level 8; experience not added"));
  }
  EXPECT_EQ(level, 7);
  EXPECT_EQ(totalExp, 5);

  // Level 1 does have a next row, so here the null table alone stops the award.
  level = 1;
  Debug::LogCapture capture;
  EXPECT_TRUE(LevelUpRule::AddExpForUser(level, totalExp, 1000, nullptr).empty());
  EXPECT_EQ(totalExp, 5);
  EXPECT_TRUE(capture.Contains("Level table not loaded; experience not added"));
}

struct Forced {
  int32_t requested, expectLevel, expectExp;
};

void PrintTo(const Forced& f, std::ostream* os) { *os << "forced " << f.requested; }

class LevelUpRuleForce : public ::testing::TestWithParam<Forced> {};

// The request is held between 1 and one below the table's maximum of 4, so 99 becomes 3 and -5
// becomes 1. The total is replaced by that row's total, even when the level stays: forcing 2 turns
// 150 into 100.
TEST_P(LevelUpRuleForce, ClampsAndTakesTheRowsTotal) {
  const ConfigUserLevel table = FourLevels();
  int32_t level = 2, totalExp = 150;
  Debug::LogCapture capture;
  EXPECT_EQ(LevelUpRule::SetForceLevel(GetParam().requested, level, totalExp, &table), GetParam().expectLevel);
  EXPECT_EQ(level, GetParam().expectLevel);
  EXPECT_EQ(totalExp, GetParam().expectExp);
  EXPECT_TRUE(capture.Contains("MaxLevel 4"));
}

INSTANTIATE_TEST_SUITE_P(Table, LevelUpRuleForce,
                         ::testing::Values(Forced{3, 3, 300}, Forced{4, 3, 300}, Forced{99, 3, 300},
                                           Forced{2, 2, 100}, Forced{1, 1, 0}, Forced{-5, 1, 0}),
                         [](const ::testing::TestParamInfo<Forced>& info) {
                           return testing::CaseNameOf("forced", info.param.requested);
                         });

// With a maximum of 0 the lower bound wins: request 5 ends at level 1, whose row is absent, so
// level and total keep their values.
TEST(LevelUpRule, ForceLevelWithoutTheRowChangesNothing) {
  ConfigUserLevel table;
  ASSERT_TRUE(table.AppendFromText("h\n2\t0\t100\t0\t1\n"));  // no level 1: maximum 0
  int32_t level = 2, totalExp = 150;
  Debug::LogCapture capture;
  EXPECT_EQ(LevelUpRule::SetForceLevel(5, level, totalExp, &table), std::nullopt);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(totalExp, 150);
  EXPECT_TRUE(capture.Contains("Level table has no row for level 1; level not forced"));
  EXPECT_EQ(LevelUpRule::SetForceLevel(5, level, totalExp, nullptr), std::nullopt);
}

}  // namespace
}  // namespace tilefall
