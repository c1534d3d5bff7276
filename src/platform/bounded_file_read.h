#pragma once
// Whole-file reads under a size bound, checked on the open file before any byte
// is read: a file far larger than its kind ever is (a damaged or hostile one)
// would otherwise cost its whole size in memory and more in parsing. The bounds
// themselves are named in core/files/file_size_limits.h.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tilefall::platform {

// The most bytes a kind of file may hold; `kind` names the files in messages
// ("record files").
struct FileSizeBound {
  uint64_t bytes;
  const char* kind;
};

// "4 MiB" for whole mebibytes, else "<n> bytes".
std::string ByteCountText(uint64_t bytes);
// "<file> is <size> bytes, over the <bound> bound for <kind>; it is not read".
std::string OverBoundMessage(const std::string& file, uint64_t size, const FileSizeBound& bound);

enum class BoundedReadStatus {
  Read,        // the whole file, within the bound
  Missing,     // no such file
  Unreadable,  // there, but not a regular file, or opening or reading it failed
  TooLarge,    // over the bound: not read
};

struct BoundedRead {
  BoundedReadStatus status = BoundedReadStatus::Missing;
  std::string bytes;  // the content when Read
  std::string error;  // why not, when not Read (OverBoundMessage for TooLarge)
};

// The file's bytes when it holds at most `bound.bytes`. Nothing is logged.
BoundedRead ReadFileWithin(const std::filesystem::path& path, const FileSizeBound& bound);

// A packed resource (Resources::Resolve) read under `bound`: absent when missing,
// unreadable or over the bound; the last two are logged as errors naming the file
// (and the bound). `overBound`, when given, tells the last case apart.
std::optional<std::string> LoadResourceWithin(const std::string& name, const FileSizeBound& bound,
                                              bool* overBound = nullptr);

}  // namespace tilefall::platform
