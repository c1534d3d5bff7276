/*
 * Reads whole files into memory, but only up to a size limit the caller gives. ReadFileWithin
 * checks the opened file's size first, then counts again as it reads, and returns a status with
 * either the bytes or an error text. LoadResourceWithin resolves a resource name to a path, reads
 * it that way and turns the status into an optional, logging failures other than a missing file.
 */
#include "platform/bounded_file_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "platform/debug.h"
#include "platform/resources.h"

namespace tilefall::platform {
namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

}  // namespace

// Only exact multiples are shortened: 2097152 gives "2 MiB", while 2097153 stays "2097153 bytes"
// and 0 gives "0 bytes".
std::string ByteCountText(uint64_t bytes) {
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::string OverBoundMessage(const std::string& file, uint64_t size, const FileSizeBound& bound) {
  return file + " is " + std::to_string(size) + " bytes, over the " + ByteCountText(bound.bytes) + " bound for " +
         bound.kind + "; it is not read";
}

BoundedRead ReadFileWithin(const std::filesystem::path& path, const FileSizeBound& bound) {
  BoundedRead result;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    result.status = errno == ENOENT ? BoundedReadStatus::Missing : BoundedReadStatus::Unreadable;
    result.error = std::strerror(errno);
    return result;
  }
  // The size of the file opened, not of whatever the name points at later.
  struct stat info {};
  // Opening a directory for reading can succeed, so the type is checked here, before its size is
  // relied on.
  if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.status = BoundedReadStatus::Unreadable;
    result.error = "not a regular file";
    std::fclose(file);
    return result;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (size > bound.bytes) {
    result.status = BoundedReadStatus::TooLarge;
    result.error = OverBoundMessage(path.string(), size, bound);
    std::fclose(file);
    return result;
  }
  std::string content;
  // Reserved only after the bound check, so a huge file cannot cause a huge allocation.
  content.reserve(static_cast<size_t>(size));
  char buffer[16384];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    content.append(buffer, n);
    // A file that grows while it is read is held to the same bound.
    if (content.size() > bound.bytes) {
      result.status = BoundedReadStatus::TooLarge;
      result.error = OverBoundMessage(path.string(), content.size(), bound);
      std::fclose(file);
      return result;
    }
  }
  const bool failed = std::ferror(file) != 0;
  // Saved before fclose, which may overwrite errno.
  const int code = errno;
  std::fclose(file);
  if (failed) {
    result.status = BoundedReadStatus::Unreadable;
    result.error = std::strerror(code);
    return result;
  }
  result.status = BoundedReadStatus::Read;
  result.bytes = std::move(content);
  return result;
}

std::optional<std::string> LoadResourceWithin(const std::string& name, const FileSizeBound& bound, bool* overBound) {
  // Cleared first, so the flag is true on return only for a resource over its bound.
  if (overBound) *overBound = false;
  const auto path = Resources::Resolve(name);
  if (!path) return std::nullopt;
  BoundedRead read = ReadFileWithin(*path, bound);
  switch (read.status) {
    case BoundedReadStatus::Read:
      return std::move(read.bytes);
    // Not logged: the file may have gone since Resolve, and the caller sees the same result as for
    // an unresolved name.
    case BoundedReadStatus::Missing:
      return std::nullopt;
    case BoundedReadStatus::TooLarge:
      if (overBound) *overBound = true;
      Debug::LogError(read.error);
      return std::nullopt;
    case BoundedReadStatus::Unreadable:
      Debug::LogError("Cannot read resource " + path->string() + ": " + read.error);
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tilefall::platform
