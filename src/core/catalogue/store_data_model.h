#pragma once
// The song catalogue held in memory: every song, and the promotion and price
// lists. The sub-lists share the song objects of `listAllSongs`, so a change
// made to a song through one list is seen through all of them.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/song_data_model.h"

namespace tilefall {

using SongList = std::vector<std::shared_ptr<SongDataModel>>;

struct StoreDataModel {
  int32_t version = 0;
  SongList listAllSongs;      // every song, in table order
  SongList listHotSongs;      // `type` Hot
  SongList listNewSongs;      // `type` New
  SongList listNormalSongs;   // `pricePrimary` <= 0 (the free list, whatever the type)
  SongList listPremiumSongs;  // `pricePrimary` > 0

  // False for a catalogue that read but holds no song (a header alone, or rows
  // that were all skipped): nothing can be played from it.
  bool HasSongs() const { return !listAllSongs.empty(); }

  // First song of `listAllSongs` with this ID, or nullptr.
  std::shared_ptr<SongDataModel> GetSongDataModelById(int32_t id) const;

  // Walks `Lid` from its last key to its first and appends, for each key, every
  // song whose `storeID` equals it (exact comparison), in catalogue order. Unknown
  // keys add nothing; a repeated key adds its songs again.
  SongList GetSongDataModelByListStoreId(const std::vector<std::string>& Lid) const;
  // The same for a list that may be absent: absent in, absent out.
  std::optional<SongList> GetSongDataModelByListStoreId(const std::vector<std::string>* Lid) const;

  // Every song whose `LvToUnlock` equals `level`, in catalogue order.
  SongList GetSongDataModelByLevel(int32_t level) const;
};

// JSON mapping by field name, for the catalogue cache file. Lists are arrays of
// song objects (a song in several lists is written in each).
void to_json(nlohmann::json& j, const StoreDataModel& store);
void to_json(nlohmann::ordered_json& j, const StoreDataModel& store);

}  // namespace tilefall
