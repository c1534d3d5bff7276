/*
 * Does the type-independent half of the object store: the templates turn an object into bytes or
 * back, and these functions move the bytes to or from the data directory and packed resources,
 * turning failures into log lines and plain results.
 */
#include "core/files/file_system.h"

#include <filesystem>
#include <system_error>

#include "core/files/atomic_file.h"
#include "platform/debug.h"
#include "platform/resources.h"

namespace tilefall {

bool FileSystem::WriteBytes(const std::string& bytes, std::string_view fileName) {
  std::string error;
  // Goes straight to AtomicFile, past the hold that FileUtilities::SaveFile keeps on unreadable
  // files, so a damaged cache can be replaced here.
  if (!AtomicFile::Write(SavePath(fileName), bytes, error)) {
    WarnFailure(error);
    return false;
  }
  return true;
}

bool FileSystem::Delete(std::string_view fileName) {
  const std::string path = SavePath(fileName);
  if (path.empty()) return false;
  std::error_code ec;
  // A missing file leaves ec clear, so the result is still true.
  std::filesystem::remove(path, ec);
  if (ec) {
    Debug::LogWarning(ec.message());
    return false;
  }
  return true;
}

void FileSystem::WarnFailure(const std::string& message) { Debug::LogWarning(message); }
void FileSystem::LogFailure(const std::string& message) { Debug::LogError(message); }

void FileSystem::LogResourceFailure(const std::string& message) {
  Debug::LogError("Could not de-serialize level data with exception: " + message);
}

std::optional<Bytes> FileSystem::LoadResourceBytes(const std::string& resourceName, bool& overBound) {
  auto text = platform::LoadResourceWithin(resourceName, kTileCacheFileBound, &overBound);
  if (!text) {
    // One over the bound is logged by the read, naming the file and the bound.
    if (!overBound) Debug::LogError("Cannot find resource: " + resourceName);
    return std::nullopt;
  }
  return Bytes(text->begin(), text->end());
}

}  // namespace tilefall
