#pragma once
// Writes a whole file so that readers see either the old or the new content:
// a temporary file in the same folder, flushed and synced, renamed over the target.
#include <string>
#include <string_view>

namespace tilefall {

// False with `error` set when any step fails; the temporary file is removed then.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error);

}  // namespace tilefall
