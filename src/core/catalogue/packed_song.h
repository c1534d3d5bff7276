#pragma once
// One song of the catalogue packed with the application, by its store id: for
// the ways in that start a run without the menu (direct play, the simulation
// tool).
#include <memory>
#include <string>

namespace tilefall {

struct SongDataModel;

// The song, or null with `error` saying why: the packed catalogue is missing or
// unreadable, or has no such song (the error then names the known ids).
std::shared_ptr<SongDataModel> FindPackedSong(const std::string& storeId, std::string& error);

}  // namespace tilefall
