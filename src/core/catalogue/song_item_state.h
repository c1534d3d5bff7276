#pragma once
// What a list item that shows a song tells the state file: the song's storeID and
// what stands between the player and a play. A song item's component implements
// it; the state file finds it on the item's objects and adds it to each of the
// item's controls as {"storeID": ..., "lock": ...}.
#include <string>
#include <string_view>

namespace tilefall {

enum class SongItemLock { Free, Priced, Video, Level, Bought };

constexpr std::string_view SongItemLockName(SongItemLock lock) {
  switch (lock) {
    case SongItemLock::Free: return "free";
    case SongItemLock::Priced: return "priced";
    case SongItemLock::Video: return "video";
    case SongItemLock::Level: return "level";
    case SongItemLock::Bought: return "bought";
  }
  return "free";
}

class SongItemState {
 public:
  virtual ~SongItemState() = default;
  // Empty while the item shows no song.
  virtual std::string StateStoreID() const = 0;
  virtual SongItemLock StateLock() const = 0;
};

}  // namespace tilefall
