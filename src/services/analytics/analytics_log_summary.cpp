/*
 * Reads the log line by line and tallies each event into one insertion-ordered JSON object keyed
 * by event name, which is dumped as a single line at the end.
 */
#include "services/analytics/analytics_log_summary.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/json_parse.h"

namespace tilefall {

std::string SummariseAnalyticsLog(std::istream& log) {
  nlohmann::ordered_json names = nlohmann::ordered_json::object();
  int64_t events = 0, unreadable = 0;
  std::string line;
  while (std::getline(log, line)) {
    // getline splits at '\n' only, so a CRLF blank line would otherwise count as unreadable.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    // Read as ordered_json: the parameters keep the file's order.
    const nlohmann::ordered_json event = platform::ParseJsonOrDiscarded<nlohmann::ordered_json>(line);
    // contains() must come first: on a const object, operator[] with a missing key is undefined
    // behaviour.
    if (!event.is_object() || !event.contains("event") || !event["event"].is_string()) {
      ++unreadable;
      continue;
    }
    ++events;
    // A new name gets a null entry here, which the next line turns into a zero count and an empty
    // key list.
    auto& entry = names[event["event"].get<std::string>()];
    if (entry.is_null()) entry = {{"count", 0}, {"parameters", nlohmann::ordered_json::array()}};
    entry["count"] = entry["count"].get<int64_t>() + 1;
    const auto params = event.find("parameters");
    // The event stays counted; it just adds no keys.
    if (params == event.end() || !params->is_object()) continue;
    auto& seen = entry["parameters"];
    for (const auto& [key, value] : params->items())
      if (std::find(seen.begin(), seen.end(), key) == seen.end()) seen.push_back(key);
  }
  nlohmann::ordered_json summary;
  summary["events"] = events;
  summary["unreadableLines"] = unreadable;
  summary["names"] = std::move(names);
  // With replace, invalid UTF-8 becomes U+FFFD; the default handler would throw.
  return summary.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tilefall
