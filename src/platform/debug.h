#pragma once
// The one logging facade of the game. Lines go to spdlog (stderr and, once set,
// a log file in the data directory); tests attach a capture to read them back.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tilefall::platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogCapture;

class Debug {
 public:
  using LogCapture = platform::LogCapture;  // so tests can say Debug::LogCapture

  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);

  // Adds a rotating-free plain log file (appended) next to the stderr output.
  static void SetLogFile(const std::string& path);
  // Silences stderr output (tests keep their output readable); captures still see every line.
  static void SetConsoleEnabled(bool enabled);

  // The last errors logged in this process, oldest first (at most kRecentErrors),
  // for the state file that support reads.
  static constexpr size_t kRecentErrors = 10;
  static std::vector<std::string> RecentErrors();
};

// Collects every line logged while it lives. Used by tests to assert exact texts.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;  // a line whose text equals `text`
  bool ContainsSubstring(std::string_view part) const;
  void Clear() { lines_.clear(); }

 private:
  friend void AppendCapturedLine(LogCapture& capture, LogLevel level, std::string_view text);
  std::vector<LogLine> lines_;
};

}  // namespace tilefall::platform

namespace tilefall {
using platform::Debug;
}
