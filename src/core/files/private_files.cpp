#include "core/files/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/debug.h"

namespace tilefall {
namespace fs = std::filesystem;
namespace {

// Removes group and other permissions from one folder or regular file. The entry
// is opened without following a link and changed through its descriptor, so a
// link swapped in after the listing is never followed either.
bool MakePrivate(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;  // a link, or nothing we may open: left alone
  bool changed = false;
  struct stat status {};
  if (::fstat(fd, &status) == 0 && (S_ISDIR(status.st_mode) || S_ISREG(status.st_mode)) &&
      (status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    if (::fchmod(fd, status.st_mode & 07700) == 0)
      changed = true;
    else
      Debug::LogWarning("Cannot make " + path.string() + " private to its owner: " + std::strerror(errno));
  }
  ::close(fd);
  return changed;
}

}  // namespace

void KeepNewFilesPrivate() { ::umask(S_IRWXG | S_IRWXO); }

int MakeFolderPrivate(const std::string& folder) {
  std::error_code ec;
  if (fs::symlink_status(folder, ec).type() != fs::file_type::directory) return 0;
  int changed = MakePrivate(folder) ? 1 : 0;
  // The iterator does not descend into linked folders unless asked to.
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    std::error_code statusError;
    const fs::file_type type = it->symlink_status(statusError).type();
    if (statusError || (type != fs::file_type::directory && type != fs::file_type::regular)) continue;
    if (MakePrivate(it->path())) ++changed;
  }
  return changed;
}

}  // namespace tilefall
