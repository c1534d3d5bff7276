#pragma once
// The tile cache record of one song: "<storeID>.nuna" in the writable data
// directory, or the packed resource "songs/<storeID>", both in the binary object
// format of FileSystem.
#include <cstdint>
#include <memory>
#include <vector>

#include "content/level_data_model.h"
#include "content/tile_data.h"

namespace tilefall {

struct SongTileData {
  std::shared_ptr<SongDataModel> songDataModel;
  std::vector<TileData> tileList;
  float BPM = 0;
  int32_t tickPerQuarterNote = 0;
  int32_t denominator = 0;
  std::shared_ptr<NotePlayMap> dicNotePlay;  // left empty by the tile builder
  std::shared_ptr<DuetNoteMap> dicDuetNote;  // left empty by the tile builder
};

}  // namespace tilefall
