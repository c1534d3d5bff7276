/*
 * Creates, writes, syncs, closes and then renames, in that order: renaming before the sync could
 * leave the target name on incomplete data after a crash.
 */
#include "gameplay/atomic_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tilefall {
namespace {

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string& error) {
  static std::atomic<unsigned> counter{0};
  // The process id keeps processes apart and the counter keeps calls within one apart; O_EXCL
  // makes a leftover of the same name an error.
  const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = ErrnoText("cannot create " + temp);
    return false;
  }
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The text is taken before close and unlink, which may change errno.
      error = ErrnoText("cannot write " + temp);
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    // write may take fewer bytes than asked: with 4 of 10 taken, the next round asks for 6 from
    // offset 4.
    written += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) {
    error = ErrnoText("cannot sync " + temp);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    error = ErrnoText("cannot close " + temp);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = ErrnoText("cannot rename " + temp + " to " + path);
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new content is already in place, so a folder that cannot be opened does not fail the call.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace tilefall
