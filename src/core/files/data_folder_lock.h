#pragma once
// One process at a time writes a data folder: the game and the tools that write
// there each hold an exclusive lock on "<folder>/.lock" while they run, so a second
// one refuses to start instead of saving over the first one's progress. The lock
// file is never deleted (deleting it would let two holders lock two different
// files); the kernel lets go of the lock when its holder ends, however it ends.
#include <string>

namespace tilefall {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = ".lock";

  enum class Result {
    Locked,   // this object holds the lock
    Held,     // another process holds it
    Failed,   // the lock file cannot be opened or locked (`error` says why)
  };

  DataFolderLock() = default;
  ~DataFolderLock();  // lets go of the lock
  DataFolderLock(DataFolderLock&& other) noexcept;
  DataFolderLock& operator=(DataFolderLock&& other) noexcept;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock of the existing folder `folder` without waiting, creating its
  // lock file (owner-only) when missing. A lock already held by this object is
  // let go first.
  Result Lock(const std::string& folder, std::string& error);
  void Unlock();
  bool locked() const { return fd_ >= 0; }

  // The one line that names a folder some other process holds.
  static std::string HeldMessage(const std::string& folder);

 private:
  int fd_ = -1;
};

}  // namespace tilefall
