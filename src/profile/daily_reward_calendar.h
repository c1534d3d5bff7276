#pragma once
// Local calendar date-times for the daily reward, the free song and the level-up
// counters: the device's local date and time of day, the whole-day arithmetic the
// streak needs, and the one text form they are stored in.
//
// Stored text: "yyyy-MM-ddTHH:mm:ss" (ISO 8601 local time, no zone). It reads the
// same on every device whatever its language or region, and holds no "_", the
// separator of the stored daily-reward and free-song texts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tilefall {

struct CalendarDateTime {
  int32_t year = 1970;
  int32_t month = 1;   // 1..12
  int32_t day = 1;     // 1..31
  int32_t hour = 0;    // 0..23
  int32_t minute = 0;  // 0..59
  int32_t second = 0;  // 0..59

  // Now on the device's local clock. Follows SecondsSinceEpoch (and its test
  // source) converted to local time, unless a local source is set.
  static CalendarDateTime Now();
  // Replaces the local clock (tests); an empty function restores the default.
  // Engine::ResetWorld restores it too.
  static void SetLocalNowSource(std::function<CalendarDateTime()> source);

  // The date at midnight.
  CalendarDateTime Date() const { return {year, month, day, 0, 0, 0}; }
  // Days from 1970-01-01 to this date (negative before it); whole calendar days.
  int64_t DayNumber() const;
  // Seconds from 1970-01-01 00:00:00 on the same (zone-less) calendar.
  int64_t TotalSeconds() const;
  static CalendarDateTime FromTotalSeconds(int64_t seconds);
  CalendarDateTime AddSeconds(int64_t seconds) const { return FromTotalSeconds(TotalSeconds() + seconds); }
  CalendarDateTime AddDays(int64_t days) const { return AddSeconds(days * 86400); }

  // "yyyy-MM-ddTHH:mm:ss", and its strict reading (none for anything else or an
  // impossible date such as 2023-02-29).
  std::string ToText() const;
  static std::optional<CalendarDateTime> Parse(std::string_view text);
  // "yyyy-MM-dd", and its strict reading.
  std::string ToDateText() const;
  static std::optional<CalendarDateTime> ParseDate(std::string_view text);

  bool operator==(const CalendarDateTime&) const = default;
};

}  // namespace tilefall
