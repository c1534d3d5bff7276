#pragma once
// What the song loader reads from a MIDI file: tempo, ticks per quarter note,
// time-signature denominator and the notes of each track.
#include <cstdint>
#include <map>
#include <string>

#include "content/note_data.h"

namespace tilefall {

struct MidiData {
  std::string songName;               // the first track name in the file, if any
  float beatsPerMinute = 0;
  float deltaTickPerQuarterNote = 0;  // the header's ticks per quarter note
  int32_t denominator = 0;            // the time signature's stored denominator (a power of two's exponent)
  float delay = 0;
  std::map<int32_t, NoteList> notesData;  // track index -> notes in note-off order
};

}  // namespace tilefall
