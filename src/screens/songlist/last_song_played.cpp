/*
 * Chooses the song for the quick replay by lookup in the store's catalogue, with the saved ID
 * tried first.
 */
#include "screens/songlist/last_song_played.h"

#include "core/game_manager.h"
#include "core/navigation/project_constants.h"
#include "platform/player_prefs.h"

namespace tilefall {

std::shared_ptr<SongDataModel> GetLastSongPlayedById() {
  const auto store = GameManager::Instance().StoreData();
  if (!store || store->listAllSongs.empty()) return nullptr;
  const int32_t fallback = store->listNormalSongs.empty() ? 0 : store->listNormalSongs.front()->ID;
  // A saved ID that the catalogue no longer has falls through to the first song.
  const int32_t id = platform::PlayerPrefs::GetInt(ProjectConstants::Keys::LastSongIDPlayed, fallback);
  if (auto song = store->GetSongDataModelById(id)) return song;
  return store->listAllSongs.front();
}

}  // namespace tilefall
