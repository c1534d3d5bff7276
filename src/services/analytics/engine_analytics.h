#pragma once
// The engine's analytics service: custom events by name with an optional
// parameter map. Events go to an append-only JSON-lines log in the writable data
// directory, one object per line:
//   {"event":"Song start","parameters":{"Song_name":"Abc","mode":"Normal"},"time":12.5}
// "parameters" is left out for an event sent without parameters; integers stay
// integers; "time" is the real time since start-up in seconds. Each line is
// flushed as it is written. The most recent events are also kept in memory.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "platform/singleton.h"
#include "services/analytics/analytics_parameters.h"

namespace tilefall {

struct AnalyticsEvent {
  std::string name;
  std::optional<AnalyticsParameters> parameters;  // none: sent without parameters
  double time = 0;
};

class EngineAnalytics : public platform::Singleton<EngineAnalytics> {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr size_t kRecentCapacity = 256;

  void CustomEvent(const std::string& eventName);
  void CustomEvent(const std::string& eventName, const AnalyticsParameters& parameters);

  // Full path of the event log in the current data directory.
  static std::string LogPath();

  // The latest events, oldest first (at most kRecentCapacity).
  const std::deque<AnalyticsEvent>& RecentEvents() const { return recent_; }
  void ClearRecentEvents() { recent_.clear(); }

  // One event as its log line (without the line break).
  static std::string ToJsonLine(const AnalyticsEvent& event);

 private:
  void Record(AnalyticsEvent event);

  std::deque<AnalyticsEvent> recent_;
  std::string failedPath_;  // the path whose write failed last, so the error is logged once
};

}  // namespace tilefall
