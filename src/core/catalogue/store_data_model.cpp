/*
 * Answers song lookups by linear scans of `listAllSongs`, skipping null entries; the results share
 * the catalogue's song objects instead of copying them.
 */
#include "core/catalogue/store_data_model.h"

namespace tilefall {

std::shared_ptr<SongDataModel> StoreDataModel::GetSongDataModelById(int32_t id) const {
  for (const auto& song : listAllSongs)
    if (song && song->ID == id) return song;
  return nullptr;
}

SongList StoreDataModel::GetSongDataModelByListStoreId(const std::vector<std::string>& Lid) const {
  SongList result;
  // For the keys {"a", "b"} the songs of "b" come first, then those of "a".
  for (auto key = Lid.rbegin(); key != Lid.rend(); ++key)
    for (const auto& song : listAllSongs)
      if (song && song->storeID == *key) result.push_back(song);
  return result;
}

std::optional<SongList> StoreDataModel::GetSongDataModelByListStoreId(const std::vector<std::string>* Lid) const {
  // Null gives nullopt, while an empty list gives a present but empty result.
  if (!Lid) return std::nullopt;
  return GetSongDataModelByListStoreId(*Lid);
}

SongList StoreDataModel::GetSongDataModelByLevel(int32_t level) const {
  SongList result;
  for (const auto& song : listAllSongs)
    if (song && song->LvToUnlock == level) result.push_back(song);
  return result;
}

}  // namespace tilefall
