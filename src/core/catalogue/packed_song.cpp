/*
 * Reads the packed song table and parses it afresh on each call, then scans it for one store id;
 * `error` is written only when null is returned.
 */
#include "core/catalogue/packed_song.h"

#include "core/catalogue/song_data_model.h"
#include "core/catalogue/store_data_model.h"
#include "core/catalogue/store_data_parser.h"
#include "core/config/packed_data_folder.h"
#include "core/files/file_size_limits.h"
#include "platform/resources.h"

namespace tilefall {

std::shared_ptr<SongDataModel> FindPackedSong(const std::string& storeId, std::string& error) {
  const std::string table = std::string(kBuiltinDataFolder) + "MusData";
  bool overBound = false;
  const auto csv = platform::LoadResourceWithin(table, kTableFileBound, &overBound);
  if (!csv) {
    error = "the packed catalogue " + table + (overBound ? " is over the bound for tables" : " is missing");
    return nullptr;
  }
  const StoreDataParseResult parsed = TryParseStoreData(*csv);
  // A table with a header alone passes this check and fails below, with an empty list of known
  // ids.
  if (!parsed.storeData) {
    error = "the packed catalogue cannot be read: " + parsed.error;
    return nullptr;
  }
  // The returned pointer shares ownership of the parser's song blocks, so the song outlives
  // `parsed`.
  for (const auto& song : parsed.storeData->listAllSongs)
    if (song->storeID == storeId) return song;
  std::string known;
  // Ids "a" and "b" give "a, b".
  for (const auto& song : parsed.storeData->listAllSongs) known += (known.empty() ? "" : ", ") + song->storeID;
  error = "no song with the store id \"" + storeId + "\" in the catalogue (known: " + known + ")";
  return nullptr;
}

}  // namespace tilefall
