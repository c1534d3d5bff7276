/*
 * Pins down CalendarDateTime: its text forms, its arithmetic over days and seconds, and the clock
 * behind Now(). The value tests need no setup. The clock test swaps process-wide sources, so it
 * runs in a world fixture and relies on ResetWorld to put them back.
 */
#include "profile/daily_reward_calendar.h"

#include <gtest/gtest.h>

#include "core/time_helpers.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

TEST(CalendarDateTime, TextRoundTripsWithoutUnderscore) {
  const CalendarDateTime t{2024, 2, 29, 23, 5, 9};
  EXPECT_EQ(t.ToText(), "2024-02-29T23:05:09");
  // Stored claims and free songs join their fields with underscores, so a date text holding one
  // would break their parsing.
  EXPECT_EQ(t.ToText().find('_'), std::string::npos);
  EXPECT_EQ(CalendarDateTime::Parse(t.ToText()), t);
  EXPECT_EQ(t.ToDateText(), "2024-02-29");
  EXPECT_EQ(CalendarDateTime::ParseDate("2024-02-29"), t.Date());
}

TEST(CalendarDateTime, RefusesAnythingElse) {
  for (const char* text : {"", "2024-02-30T00:00:00", "2023-02-29T00:00:00", "2024-13-01T00:00:00",
                           "2024-00-01T00:00:00", "2024-01-01T24:00:00", "2024-01-01T00:60:00",
                           "2024-01-01 00:00:00", "2024-01-01T00:00:00Z", "12/31/2024 10:00:00 PM",
                           "2024-1-01T00:00:00", "20x4-01-01T00:00:00", "2024-01-01T0a:00:00"})
    EXPECT_EQ(CalendarDateTime::Parse(text), std::nullopt) << text;
  for (const char* text : {"", "2024-02-30", "2024-01-01T00:00:00", "24-01-01", "2024/01/01"})
    EXPECT_EQ(CalendarDateTime::ParseDate(text), std::nullopt) << text;
}

TEST(CalendarDateTime, WholeDaysAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ((CalendarDateTime{1970, 1, 1}).DayNumber(), 0);
  EXPECT_EQ((CalendarDateTime{2025, 1, 1}).DayNumber() - (CalendarDateTime{2024, 12, 31}).DayNumber(), 1);
  // 2024 has a 29 February, so the step from the 28th to 1 March is two days.
  EXPECT_EQ((CalendarDateTime{2024, 3, 1}).DayNumber() - (CalendarDateTime{2024, 2, 28}).DayNumber(), 2);
  EXPECT_EQ((CalendarDateTime{2025, 3, 1}).DayNumber() - (CalendarDateTime{2024, 3, 1}).DayNumber(), 365);
  EXPECT_EQ((CalendarDateTime{1969, 12, 31}).DayNumber(), -1);
  const CalendarDateTime late{2024, 12, 31, 23, 59, 30};
  EXPECT_EQ(late.AddSeconds(45), (CalendarDateTime{2025, 1, 1, 0, 0, 15}));
  // 2024 has 366 days, so this lands on the last day of 2023 with the time of day untouched.
  EXPECT_EQ(late.AddDays(-366), (CalendarDateTime{2023, 12, 31, 23, 59, 30}));
  EXPECT_EQ(CalendarDateTime::FromTotalSeconds(late.TotalSeconds()), late);
  // Negative totals must round down to the day before, not towards zero.
  EXPECT_EQ(CalendarDateTime::FromTotalSeconds(-1), (CalendarDateTime{1969, 12, 31, 23, 59, 59}));
}

class CalendarClock : public testing::WorldTest {};

TEST_F(CalendarClock, FollowsTheEpochSourceUnlessALocalSourceIsSet) {
  SetSecondsSinceEpochSource([] { return 1700000000; });
  const CalendarDateTime followed = CalendarDateTime::Now();
  // Local time is within a day of UTC whatever the machine's zone.
  const int64_t utc = CalendarDateTime{2023, 11, 14, 22, 13, 20}.TotalSeconds();
  // Zone offsets from UTC reach 14 hours at most.
  EXPECT_LE(std::llabs(followed.TotalSeconds() - utc), 14 * 3600);

  CalendarDateTime::SetLocalNowSource([] { return CalendarDateTime{2030, 6, 1, 12, 0, 0}; });
  EXPECT_EQ(CalendarDateTime::Now(), (CalendarDateTime{2030, 6, 1, 12, 0, 0}));
  platform::Engine::ResetWorld();  // restores both clocks
  // ResetWorld dropped this source as well, so it is set again before comparing with the first
  // reading.
  SetSecondsSinceEpochSource([] { return 1700000000; });
  EXPECT_EQ(CalendarDateTime::Now(), followed);
}

}  // namespace
}  // namespace tilefall
