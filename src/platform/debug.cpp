/*
 * Fans each logged line out to the attached captures, then to one spdlog logger, and keeps a short
 * history of errors. The shared state is built on first use, so logging needs no setup call.
 * Captures add and remove themselves by address as they are made and destroyed.
 */
#include "platform/debug.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <deque>

namespace tilefall::platform {

void AppendCapturedLine(LogCapture& capture, LogLevel level, std::string_view text) {
  capture.lines_.push_back({level, std::string(text)});
}

namespace {

struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> console;
  std::vector<LogCapture*> captures;
  std::deque<std::string> recentErrors;
};

LogState& State() {
  static LogState state = [] {
    LogState s;
    s.console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    s.logger = std::make_shared<spdlog::logger>("tilefall", s.console);
    s.logger->set_pattern("%H:%M:%S.%e %^%l%$ %v");
    s.logger->set_level(spdlog::level::info);
    // Info lines may stay buffered in a sink; a warning or error flushes them along with itself.
    s.logger->flush_on(spdlog::level::warn);
    return s;
  }();
  return state;
}

void Write(LogLevel level, std::string_view text) {
  auto& state = State();
  // Captures are fed before the logger, so neither its level nor a silenced console hides a line
  // from them.
  for (auto* capture : state.captures) AppendCapturedLine(*capture, level, text);
  switch (level) {
    // The text is passed as an argument, not as the format, so braces in it are printed as they
    // stand.
    case LogLevel::Info: state.logger->info("{}", text); break;
    case LogLevel::Warning: state.logger->warn("{}", text); break;
    case LogLevel::Error:
      state.logger->error("{}", text);
      state.recentErrors.emplace_back(text);
      // With a limit of 10, the eleventh error pushes out the first.
      if (state.recentErrors.size() > Debug::kRecentErrors) state.recentErrors.pop_front();
      break;
  }
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::SetLogFile(const std::string& path) {
  auto& state = State();
  try {
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    // Sinks add up: a second call with another path writes to both files.
    state.logger->sinks().push_back(file);
  } catch (const std::exception& e) {
    // This goes straight to the logger, so captures and RecentErrors do not see it.
    state.logger->error("Cannot open the log file {}: {}", path, e.what());
  }
}

void Debug::SetConsoleEnabled(bool enabled) {
  // The level is set on the console sink alone, so a log file keeps receiving lines.
  State().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

std::vector<std::string> Debug::RecentErrors() {
  const auto& errors = State().recentErrors;
  return {errors.begin(), errors.end()};
}

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::ContainsSubstring(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

}  // namespace tilefall::platform
