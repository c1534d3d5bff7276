#pragma once
// A song made playable: its notes, the sounds per tile note and its tempo. The
// song loader builds one from a MIDI file or a tiles chart.
#include <cstdint>
#include <map>
#include <memory>

#include "content/note_data.h"
#include "content/pt_duet_note.h"
#include "core/catalogue/song_data_model.h"

namespace tilefall {

// Sound list per view note, keyed by the note record itself (tiles charts only).
using NotePlayMap = std::map<NoteRef, NoteList>;
// Dual-tile sound pairs by tick (tiles charts only).
using DuetNoteMap = std::map<int32_t, std::shared_ptr<PTDuetNote>>;

struct LevelDataModel {
  std::shared_ptr<SongDataModel> songData;
  NoteList playbackData;  // sounds of the song
  NoteList noteData;      // notes that become tiles
  std::shared_ptr<NotePlayMap> dicNotePlay;  // absent for MIDI songs
  std::shared_ptr<DuetNoteMap> dicDuetNote;  // absent for MIDI songs
  float BPM = 0;
  int32_t tickPerQuarterNote = 0;
  int32_t denominator = 0;  // as the source states it
};

}  // namespace tilefall
