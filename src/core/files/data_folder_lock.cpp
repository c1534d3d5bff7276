#include "core/files/data_folder_lock.h"

#ifndef __EMSCRIPTEN__  // a page takes its lock in data_folder_lock_browser.cpp

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tilefall {

DataFolderLock::~DataFolderLock() { Unlock(); }

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) {
    Unlock();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataFolderLock::Result DataFolderLock::Lock(const std::string& folder, std::string& error) {
  Unlock();
  const std::string path = folder + "/" + kFileName;
  // Close-on-exec: a program the game starts must not keep the folder locked.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) return Result::Held;
    error = "cannot lock " + path + ": " + std::strerror(code);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Locked;
}

void DataFolderLock::Unlock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor lets go of the lock
  fd_ = -1;
}

}  // namespace tilefall

#endif

namespace tilefall {

std::string DataFolderLock::HeldMessage(const std::string& folder) {
  return "Tilefall is already running with the data folder " + folder;
}

}  // namespace tilefall
