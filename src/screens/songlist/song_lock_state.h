#pragma once
// What stands between the player and a song, as one song item shows it. The
// state file and the tests read it by name.
#include <string_view>

namespace tilefall {

enum class SongLockState {
  Free,         // priced 0, playable
  Owned,        // bought, playable
  Priced,       // costs diamonds, not bought
  Video,        // unlocked by rewarded videos, no plays left
  VideoPlays,   // rewarded plays remain
  FreePeriod,   // today's free song, while its time runs
  LevelLocked,  // needs a higher level
};

constexpr std::string_view SongLockStateName(SongLockState state) {
  switch (state) {
    case SongLockState::Free: return "free";
    case SongLockState::Owned: return "owned";
    case SongLockState::Priced: return "priced";
    case SongLockState::Video: return "video";
    case SongLockState::VideoPlays: return "plays";
    case SongLockState::FreePeriod: return "freePeriod";
    case SongLockState::LevelLocked: return "level";
  }
  return "";
}

}  // namespace tilefall
