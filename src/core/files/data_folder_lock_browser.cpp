// The browser form of the data folder's lock. Every tab of the game on one origin
// shares one IndexedDB store, but each has a data folder of its own in memory,
// where a lock file would stop nobody. The page (web/tilefall-page.js) asks the
// browser for an origin-wide lock before the game starts (navigator.locks, or a
// heartbeat in localStorage where that is missing) and keeps it while the tab
// lives; this tells the game whether it got it. A second tab is Held, and says
// that the game is open elsewhere as the desktop does.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <utility>

#include "core/files/data_folder_lock.h"

namespace tilefall {
namespace {

constexpr int kPageHoldsLock = 0;  // the descriptor slot marks "this page holds it"

}  // namespace

DataFolderLock::~DataFolderLock() { Unlock(); }

DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
  if (this != &other) fd_ = std::exchange(other.fd_, -1);
  return *this;
}

DataFolderLock::Result DataFolderLock::Lock(const std::string& folder, std::string& error) {
  Unlock();
  // 1: this page holds the origin's lock; 0: another tab does; -1: the page took none.
  const int state = EM_ASM_INT({ return Module.tilefallDataLock === undefined ? -1 : Module.tilefallDataLock; });
  if (state == 0) return Result::Held;
  if (state < 0) {
    error = "the page took no lock on the data of " + folder;
    return Result::Failed;
  }
  fd_ = kPageHoldsLock;
  return Result::Locked;
}

// The page lets go of the browser's lock when the tab closes.
void DataFolderLock::Unlock() { fd_ = -1; }

}  // namespace tilefall
#endif
