#pragma once
// One tile of a prepared song, with the notes it sounds when hit.
#include <cstdint>

#include "content/note_data.h"

namespace tilefall {

enum class TileType : int32_t {
  Empty = 0,
  Normal = 1,
  Tapped = 2,
  Bonus = 3,
  Heart = 4,
  Error = 5,
  LongNoteHead = 6,
  LongNote = 7,
  LongNoteTapped = 8,
  Dual = 9,
  Big = 10,
};

struct TileData {
  NoteList notes;                      // sounds played by the tile
  TileType type = TileType::Normal;    // Normal or LongNote
  TileType subType = TileType::Normal; // Normal, Dual or Big
  float soundDelay = 0;                // seconds before the tile's sounds
  float startTime = 0;                 // seconds
  float startTimeInTicks = 0;
  int32_t durationInTicks = 0;
  float duration = 0;                  // seconds
  int32_t score = 0;
  int32_t duetNode = 0;                // copied from the note (1 for dual heads)
};

}  // namespace tilefall
