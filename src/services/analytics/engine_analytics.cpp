/*
 * Records custom events twice: as JSON lines appended to a file and as a bounded list in memory.
 * Both CustomEvent overloads stamp the start-up clock and hand the event to Record, which writes
 * the text built by ToJsonLine and then moves the event into recent_. The memory list is filled
 * even when the write fails.
 */
#include "services/analytics/engine_analytics.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/files_changed.h"
#include "platform/frame_time.h"

namespace tilefall {

void EngineAnalytics::CustomEvent(const std::string& eventName) {
  Record(AnalyticsEvent{eventName, std::nullopt, platform::Time::realtimeSinceStartup()});
}

void EngineAnalytics::CustomEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
  Record(AnalyticsEvent{eventName, parameters, platform::Time::realtimeSinceStartup()});
}

std::string EngineAnalytics::LogPath() {
  return (std::filesystem::path(platform::Application::persistentDataPath()) / kFileName).string();
}

std::string EngineAnalytics::ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json line;
  line["event"] = event.name;
  if (event.parameters) {
    // Starting from an explicit object makes a present but empty parameter set print as {} instead
    // of null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : event.parameters->Entries()) {
      if (const auto* number = std::get_if<int32_t>(&value))
        params[key] = *number;
      else
        params[key] = std::get<std::string>(value);
    }
    line["parameters"] = std::move(params);
  }
  line["time"] = event.time;
  // Texts from players (song names, languages) may hold broken UTF-8: replace, never throw.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void EngineAnalytics::Record(AnalyticsEvent event) {
  const std::string path = LogPath();
  // An event log only ever grows: appending (not a rewrite of a saved record) is safe here.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (out) out << ToJsonLine(event) << '\n' << std::flush;
  // Tested after the flush, so a failed open and a failed write both land here. Repeated failures
  // on one path log once; a success clears failedPath_, so a new failure is logged again.
  if (!out) {
    if (failedPath_ != path) Debug::LogError("Analytics: cannot append to the event log " + path);
    failedPath_ = path;
  } else {
    failedPath_.clear();
    platform::FilesChanged();
  }
  recent_.push_back(std::move(event));
  while (recent_.size() > kRecentCapacity) recent_.pop_front();
}

}  // namespace tilefall
