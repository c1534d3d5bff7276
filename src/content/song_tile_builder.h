#pragma once
// Builds the tiles of a level from its notes, a few note groups at a time so the
// song loader can spread a long song over frames. Notes that start together form
// a group: one note is a tile, two are two Dual half-tiles, three one Big tile
// (never among the first two tiles), four or more none. A tile's length in ticks
// makes it Normal (about one tile long), LongNote (longer) or drops it (shorter).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/level_data_model.h"
#include "content/tile_data.h"

namespace tilefall {

class SongTileBuilder {
 public:
  static constexpr int32_t kGroupsPerStep = 10;
  static constexpr size_t kReservedTiles = 1000;
  // Tile lengths of tiles charts (songs with sound lists), in ticks.
  static constexpr int32_t kSoundListMinTicks = 100;
  static constexpr int32_t kSoundListMaxTicks = 500;

  // Sorts the level's notes by start time. `error` is set when the song cannot be
  // built (no tile length).
  explicit SongTileBuilder(std::shared_ptr<LevelDataModel> levelData);

  const std::string& error() const { return error_; }
  // Builds the next groups, up to the next tenth group; false once every group is built.
  bool BuildNextGroups();
  // The first note of the next group over the number of notes.
  float Progress() const;
  const std::shared_ptr<std::vector<TileData>>& tiles() const { return tiles_; }

  // Adds to the tile the notes of `playbackData` (sorted by start) that sound in
  // [tickAppear, tickEnd), searching from `startSearchIndex`: the index of the
  // first note at or after `tickEnd`, −1 at the end of the list (or when the
  // start is past it), 0 for an empty list (logged).
  static int32_t AddConcurrentMidiDataByTick(TileData& tile, const NoteList& playbackData, int32_t tickAppear,
                                             int32_t tickEnd, int32_t startSearchIndex);

 private:
  void BuildGroup(size_t first, size_t count, int32_t nextGroupTick, bool lastGroup);

  std::shared_ptr<LevelDataModel> level_;
  std::shared_ptr<std::vector<TileData>> tiles_;
  std::string error_;
  int32_t ticksPerTile_ = 0;
  int32_t min_ = 0;
  int32_t max_ = 0;
  bool soundLists_ = false;
  bool warnedNoPlayback_ = false;
  size_t next_ = 0;    // first note of the next group
  int32_t groups_ = 0;  // groups built so far
};

}  // namespace tilefall
