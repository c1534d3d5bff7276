#pragma once
// Turns a MIDI file into the notes of its tracks. A note is a note-on paired
// with the note-off of the same number that follows it; when notes of one number
// overlap, a note-off ends the latest one still sounding.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/midi_data.h"

namespace tilefall {

namespace platform {
struct MidiFile;
}

class MidiParser {
 public:
  // Denominator 2 and 120 beats per minute when the file states none.
  static constexpr int32_t kDefaultDenominator = 2;
  static constexpr int32_t kDefaultMicrosecondsPerQuarterNote = 500000;

  // Reads `midiData` (the file's bytes) into `levelData`: every track, or only
  // those listed in `tracksToParse` (indices the file lacks are left out).
  // False with `error` set when the bytes are not a readable MIDI file.
  static bool ParseNotesData(const std::vector<uint8_t>& midiData, MidiData& levelData,
                             const std::optional<std::vector<int32_t>>& tracksToParse, std::string& error);
  // The same from a file already read.
  static void ParseNotesData(const platform::MidiFile& midiData, MidiData& levelData,
                             const std::optional<std::vector<int32_t>>& tracksToParse);
};

}  // namespace tilefall
