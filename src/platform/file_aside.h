#pragma once
// Keeping unreadable files: a file the game cannot read is never overwritten but
// moved aside as "<path>.unreadable-<unix time>" (with "-N" added when that name is
// taken), so support can still recover it.
#include <cstdint>
#include <string>

namespace tilefall::platform {

// The new path, or "" when the move failed (`error` says why). Files that belong
// together (a database and its journal) pass the same `unixTime`.
std::string MoveFileAside(const std::string& path, int64_t unixTime, std::string& error);
// Whole seconds since 1970 by the system clock.
int64_t UnixTimeNow();

}  // namespace tilefall::platform
