#pragma once
// The state of one tiles-chart conversion: the view track (one note per tile),
// every note converted, the sound list of each view note and the dual-tile pairs.
#include <cstdint>

#include "content/level_data_model.h"

namespace tilefall {

class PTConvertData {
 public:
  explicit PTConvertData(float timePerTiles = 0.5f) : timePerTiles(timePerTiles) {}

  NoteList trackView;  // the tiles, in order
  NoteList trackPlay;  // every note converted
  std::shared_ptr<NotePlayMap> dicNotePlay = std::make_shared<NotePlayMap>();
  std::shared_ptr<DuetNoteMap> dicDuetNote = std::make_shared<DuetNoteMap>();
  float timePerTiles = 0.5f;  // seconds per tile

  static constexpr int32_t kTicksPerTile = 480;

  // Puts `add` in the sound list of `keyNode` (made when missing); rests are not added.
  void AddNote(const NoteRef& keyNode, const NoteRef& add);
  // Puts a sound in the list of the view note it falls under by tick: the first one
  // at the same tick, else the last one before it. A sound before the first view
  // note is logged and dropped.
  void AddSubForViewNote(const NoteRef& noteAdd);
  // Records the sound list of a dual-tile head: index 0 the first list, any other the second.
  void AddNoteDuetCache(int32_t location, int32_t index, const NoteList& note);
  // Ensures a (possibly empty) sound list for a view note.
  void AddEmptyKey(const NoteRef& keyNode);
};

}  // namespace tilefall
