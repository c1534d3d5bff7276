/*
 * Renames a file to a sibling name carrying a time stamp, and reads the clock for such stamps.
 */
#include "platform/file_aside.h"

#include <chrono>
#include <filesystem>
#include <system_error>

namespace tilefall::platform {

std::string MoveFileAside(const std::string& path, int64_t unixTime, std::string& error) {
  namespace fs = std::filesystem;
  const std::string base = path + ".unreadable-" + std::to_string(unixTime);
  std::string target = base;
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  // The rename sets ec anew, so an error left by the exists probe is dropped and only the move's
  // own result counts.
  fs::rename(path, target, ec);
  if (ec) {
    error = ec.message();
    return "";
  }
  return target;
}

int64_t UnixTimeNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace tilefall::platform
