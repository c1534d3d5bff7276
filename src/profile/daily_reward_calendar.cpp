/*
 * Converts local date-times between calendar fields, a day count, a second count and the stored
 * text. The arithmetic runs through the day count: TotalSeconds builds on DaysFromCivil and
 * FromTotalSeconds undoes it with CivilFromDays, so adding seconds or days carries over month and
 * year ends. Parsing checks layout, digits and ranges before it returns a value. Now asks an
 * installed source first and falls back to the system clock.
 */
#include "profile/daily_reward_calendar.h"

#include <cstdio>
#include <ctime>

#include "core/parse_number.h"
#include "core/time_helpers.h"
#include "platform/singleton.h"

namespace tilefall {
namespace {

// Returned by reference because SetLocalNowSource assigns through it.
std::function<CalendarDateTime()>& Source() {
  static platform::WorldScoped<std::function<CalendarDateTime()>> source;
  return source.get();
}

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as months of the year before, which puts the leap day at the end of
  // the counted year.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted to round down: year -1 gives era
  // -1 and yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
  // 135080 - 719468 is 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
  // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would reach 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int32_t>(yoe + era * 400 + (month <= 2));
}

// The month must be 1..12, since it indexes the table; ReadDate tests that before calling.
int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// Reads exactly `digits` decimal digits at `pos`.
bool ReadNumber(std::string_view text, size_t pos, size_t digits, int32_t& out) {
  if (pos + digits > text.size()) return false;
  const auto value = ParseNumber<int32_t>(text.substr(pos, digits), {.minus = false});
  // `out` is written on success only.
  if (value) out = *value;
  return value.has_value();
}

bool ReadDate(std::string_view text, CalendarDateTime& out) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
  if (!ReadNumber(text, 0, 4, out.year) || !ReadNumber(text, 5, 2, out.month) || !ReadNumber(text, 8, 2, out.day))
    return false;
  return out.month >= 1 && out.month <= 12 && out.day >= 1 && out.day <= DaysInMonth(out.year, out.month);
}

}  // namespace

CalendarDateTime CalendarDateTime::Now() {
  if (const auto& source = Source()) return source();
  const std::time_t seconds = SecondsSinceEpoch();
  std::tm local{};
  // If the local conversion fails, the time is given in UTC rather than not at all.
  if (!localtime_r(&seconds, &local)) return FromTotalSeconds(seconds);
  // A leap second of 60 is stored as 59, because Parse refuses seconds above 59.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          local.tm_sec > 59 ? 59 : local.tm_sec};
}

void CalendarDateTime::SetLocalNowSource(std::function<CalendarDateTime()> source) { Source() = std::move(source); }

int64_t CalendarDateTime::DayNumber() const { return DaysFromCivil(year, month, day); }

int64_t CalendarDateTime::TotalSeconds() const {
  return DayNumber() * 86400 + static_cast<int64_t>(hour) * 3600 + minute * 60 + second;
}

CalendarDateTime CalendarDateTime::FromTotalSeconds(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  // Times before 1970 leave a negative remainder. For -1 second, days 0 and rest -1 become day -1
  // and 86399, which is 1969-12-31 at 23:59:59.
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  CalendarDateTime result;
  CivilFromDays(days, result.year, result.month, result.day);
  result.hour = static_cast<int32_t>(rest / 3600);
  result.minute = static_cast<int32_t>(rest / 60 % 60);
  result.second = static_cast<int32_t>(rest % 60);
  return result;
}

std::string CalendarDateTime::ToText() const {
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return text;
}

std::string CalendarDateTime::ToDateText() const {
  char text[24];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::optional<CalendarDateTime> CalendarDateTime::Parse(std::string_view text) {
  CalendarDateTime result;
  // The length is tested first, so the fixed separator positions exist.
  if (text.size() != 19 || !ReadDate(text, result) || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  if (!ReadNumber(text, 11, 2, result.hour) || !ReadNumber(text, 14, 2, result.minute) ||
      !ReadNumber(text, 17, 2, result.second))
    return std::nullopt;
  // ReadNumber allows no minus sign, so the upper bounds are enough.
  if (result.hour > 23 || result.minute > 59 || result.second > 59) return std::nullopt;
  return result;
}

std::optional<CalendarDateTime> CalendarDateTime::ParseDate(std::string_view text) {
  CalendarDateTime result;
  if (text.size() != 10 || !ReadDate(text, result)) return std::nullopt;
  return result;
}

}  // namespace tilefall
