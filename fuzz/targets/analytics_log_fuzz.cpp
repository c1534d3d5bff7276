// The analytics event log (JSON lines, appended by the game) as support's
// summary reads it: any bytes give a summary that is itself valid JSON, never a
// throw or a crash.
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fuzz_support.h"
#include "services/analytics/analytics_log_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  std::istringstream log{std::string(tilefall::fuzz::AsText(data, size))};
  const std::string summary = tilefall::SummariseAnalyticsLog(log);
  const auto parsed = nlohmann::json::parse(summary, nullptr, false);
  if (!parsed.is_object() || !parsed["events"].is_number_integer() || !parsed["names"].is_object()) std::abort();
  return 0;
}
