#pragma once
// The last song whose result the player saw ("LastSongIDPlayed"), for the quick
// replay of the song list and the battle home: that song of the catalogue, else
// the first normal song's, else the catalogue's first; none without a catalogue.
#include <memory>

#include "core/catalogue/song_data_model.h"

namespace tilefall {

std::shared_ptr<SongDataModel> GetLastSongPlayedById();

}  // namespace tilefall
