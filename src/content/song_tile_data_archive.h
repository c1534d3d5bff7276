#pragma once
// How the tile cache record is stored in FileSystem's binary format. Notes are
// shared pointers, so a note in several lists is stored once. The song is kept as
// its JSON text: a later catalogue with more members still reads an older cache.
// The sound-list maps are stored too, although the tile builder leaves them empty.
#include <cereal/types/map.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <stdexcept>
#include <string>

#include "content/song_tile_data.h"
#include "core/json/json_record_text.h"

namespace tilefall {

template <class Archive>
void serialize(Archive& ar, NoteData& note) {
  ar(note.timeAppear, note.nodeID, note.duration, note.durationInTick, note.tickAppear, note.volume, note.duetNode,
     note.indexId, note.isEndLine);
}

template <class Archive>
void serialize(Archive& ar, PTDuetNote& duet) {
  ar(duet.location, duet.note1, duet.note2, duet.index, duet.lastTimeCheck);
}

template <class Archive>
void serialize(Archive& ar, TileData& tile) {
  ar(tile.notes, tile.type, tile.subType, tile.soundDelay, tile.startTime, tile.startTimeInTicks,
     tile.durationInTicks, tile.duration, tile.score, tile.duetNode);
}

template <class Archive>
void save(Archive& ar, const SongTileData& data) {
  const bool hasSong = data.songDataModel != nullptr;
  ar(hasSong);
  if (hasSong) ar(JsonText<SongDataModel>::Write(*data.songDataModel));
  ar(data.tileList, data.BPM, data.tickPerQuarterNote, data.denominator, data.dicNotePlay, data.dicDuetNote);
}

template <class Archive>
void load(Archive& ar, SongTileData& data) {
  bool hasSong = false;
  ar(hasSong);
  data.songDataModel.reset();
  if (hasSong) {
    std::string text;
    ar(text);
    auto song = std::make_shared<SongDataModel>();
    std::string error;
    if (JsonText<SongDataModel>::Read(text, *song, error) == JsonReadResult::NotParsed)
      throw std::runtime_error("the stored song is not readable: " + error);
    data.songDataModel = std::move(song);
  }
  ar(data.tileList, data.BPM, data.tickPerQuarterNote, data.denominator, data.dicNotePlay, data.dicDuetNote);
}

}  // namespace tilefall
