#pragma once
// A Standard MIDI File as the game reads it: the header's ticks per quarter note
// and, per track, the events it uses at absolute ticks. Note-on with velocity 0
// is already a note-off here; running status is already resolved. Read with
// MidiFileReader (midi_file_reader.h).
#include <cstdint>
#include <vector>

namespace tilefall::platform {

enum class MidiEventType : uint8_t {
  NoteOn,         // velocity > 0
  NoteOff,        // a note-off, or a note-on with velocity 0
  Tempo,          // meta 0x51: metaData holds the 3 bytes of microseconds per quarter note
  TimeSignature,  // meta 0x58: metaData holds numerator, denominator power, clocks, 32nds
  TrackName,      // meta 0x03: metaData holds the name's bytes
};

struct MidiEvent {
  int32_t tick = 0;  // absolute, from the start of the track
  MidiEventType type = MidiEventType::NoteOn;
  uint8_t channel = 0;   // note events: 0..15
  uint8_t note = 0;      // note events: 0..127
  uint8_t velocity = 0;  // note events: 0..127 (0 for a note-on read as note-off)
  std::vector<uint8_t> metaData;  // meta events: the payload as stored in the file

  // Tempo events: the payload as one number; 0 for other events.
  int32_t MicrosecondsPerQuarterNote() const {
    if (type != MidiEventType::Tempo || metaData.size() < 3) return 0;
    return (metaData[0] << 16) | (metaData[1] << 8) | metaData[2];
  }
};

struct MidiTrack {
  std::vector<MidiEvent> events;  // in file order (ticks never decrease)
};

struct MidiFile {
  int32_t format = 0;               // 0 (one track) or 1 (parallel tracks)
  int32_t ticksPerQuarterNote = 0;  // > 0
  std::vector<MidiTrack> tracks;    // in file order
};

}  // namespace tilefall::platform
