/*
 * Replaces a file as a whole, so that a reader finds either the old content or the new. Write
 * fills a temporary file in the target's folder, syncs and closes it, then renames it over the
 * target. The process ID in the temporary's name lets RemoveStaleTemporaries later tell leftovers
 * of ended processes from files still being written, so the name format and its pattern must
 * change together.
 */
#include "core/files/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <regex>

#include "platform/file_aside.h"
#include "platform/files_changed.h"

namespace tilefall {
namespace {

std::string ErrnoText(const std::string& what, int code) { return what + ": " + std::strerror(code); }

// Closes the descriptor and removes the temporary file unless released.
struct TempFile {
  std::string path;
  int fd = -1;
  bool keep = false;
  ~TempFile() {
    if (fd >= 0) ::close(fd);
    if (!keep && !path.empty()) ::unlink(path.c_str());
  }
};

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view content, std::string& error, unsigned mode) {
  namespace fs = std::filesystem;
  if (path.empty()) {
    error = "empty path";
    return false;
  }
  fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the folder " + folder.string() + ": " + ec.message();
    return false;
  }

  static unsigned counter = 0;  // main thread only
  TempFile temp;
  for (int attempt = 0; attempt < 100 && temp.fd < 0; ++attempt) {
    // For process 4312 this gives "save.json.tmp-4312-0", then "-1". O_EXCL refuses a name that
    // exists, and only that failure moves on to the next number.
    temp.path = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (temp.fd < 0 && errno != EEXIST) break;
  }
  if (temp.fd < 0) {
    // Saved first, because later calls may change errno.
    const int code = errno;
    temp.path.clear();  // nothing of ours to remove
    error = ErrnoText("cannot create a temporary file next to " + path, code);
    return false;
  }

  // A write may take only part of the data: after 4096 of 10000 bytes the next one starts at
  // offset 4096. Empty content skips the loop and leaves an empty file.
  size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(temp.fd, content.data() + written, content.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText("cannot write " + temp.path, errno);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a crash could leave the final name on
  // incomplete content.
  if (::fsync(temp.fd) != 0) {
    error = ErrnoText("cannot sync " + temp.path, errno);
    return false;
  }
  const int fd = temp.fd;
  // Cleared before closing so that the destructor does not close the same number twice.
  temp.fd = -1;
  if (::close(fd) != 0) {
    error = ErrnoText("cannot close " + temp.path, errno);
    return false;
  }
  if (::rename(temp.path.c_str(), path.c_str()) != 0) {
    error = ErrnoText("cannot rename " + temp.path + " to " + path, errno);
    return false;
  }
  temp.keep = true;
  // Make the rename itself durable.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  platform::FilesChanged();
  return true;
}

std::string AtomicFile::MoveAside(const std::string& path, std::string& error) {
  return platform::MoveFileAside(path, platform::UnixTimeNow(), error);
}

int AtomicFile::RemoveStaleTemporaries(const std::string& folder) {
  namespace fs = std::filesystem;
  // At most nine digits are accepted, so the largest ID, 999999999, fits a 32-bit pid_t.
  static const std::regex kTemporary(R"(.+\.tmp-([0-9]{1,9})-[0-9]+)");
  int removed = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::smatch match;
    const std::string name = it->path().filename().string();
    if (!std::regex_match(name, match, kTemporary)) continue;
    // Signal 0 delivers nothing and only tests whether the process exists.
    const pid_t pid = static_cast<pid_t>(std::stol(match[1].str()));
    // A process that still runs (or that we may not signal) may still be writing.
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM) continue;
    // A separate error code keeps a failed removal from ending the loop, whose condition tests ec.
    std::error_code removeError;
    if (fs::remove(it->path(), removeError)) ++removed;
  }
  return removed;
}

}  // namespace tilefall
