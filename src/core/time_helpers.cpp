/*
 * Reads the clock through a replaceable function and turns durations into text.
 */
#include "core/time_helpers.h"

#include <chrono>
#include <cstdio>

#include "platform/singleton.h"

namespace tilefall {
namespace {

std::function<int32_t()>& Source() {
  static platform::WorldScoped<std::function<int32_t()>> source;
  return source.get();
}

}  // namespace

int32_t SecondsSinceEpoch() {
  if (const auto& source = Source()) return source();
  using namespace std::chrono;
  return static_cast<int32_t>(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

void SetSecondsSinceEpochSource(std::function<int32_t()> source) { Source() = std::move(source); }

std::string FormatHHMMSS(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char text[32];
  // Example: 3725 seconds give 1, 62 % 60 = 2 and 5, so "01:02:05". The largest int64_t has 16
  // digits of hours, 23 bytes with the terminator, which fits.
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace tilefall
