/*
 * Keeps one process-wide pointer to the leaderboard source and answers with a built-in one while
 * it is null.
 */
#include "core/catalogue/song_leaderboard_source.h"

namespace tilefall {
namespace {
const SongLeaderboardSource* installed = nullptr;
}  // namespace

const SongLeaderboardSource& SongLeaderboardSource::Current() {
  // Static, so the returned reference outlives the call.
  static const DefaultSongLeaderboardSource fallback;
  return installed ? *installed : fallback;
}

void SongLeaderboardSource::Install(const SongLeaderboardSource* source) { installed = source; }

bool SongLeaderboardSource::IsInstalled() { return installed != nullptr; }

}  // namespace tilefall
