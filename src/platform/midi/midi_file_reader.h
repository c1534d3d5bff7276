#pragma once
// Reads a Standard MIDI File (format 0 or 1, ticks per quarter note) into the
// events the game uses, in one walk of its bytes (midi_byte_check.h, which also
// says how running status and skipped events are read). Every input gives either
// the file or one error text saying what is wrong and where, never a crash.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/midi_file.h"

namespace tilefall::platform {

class MidiFileReader {
 public:
  // Larger MIDI files are refused before they are read: a song's file is well
  // under 100 KiB, and the bound keeps a damaged or hostile one from taking the
  // memory of a million events.
  static constexpr size_t kMaxFileBytes = size_t{4} << 20;

  // Absent with `error` set when the bytes are not a readable MIDI file.
  static std::optional<MidiFile> Read(const uint8_t* data, size_t size, std::string& error);
  static std::optional<MidiFile> Read(const std::vector<uint8_t>& bytes, std::string& error) {
    return Read(bytes.data(), bytes.size(), error);
  }

  // The bytes of the MIDI file at `path`; absent with `error` set (naming the
  // file) when it cannot be read or is larger than kMaxFileBytes, which is found
  // before its bytes are read.
  static std::optional<std::vector<uint8_t>> LoadBytes(const std::string& path, std::string& error);
};

}  // namespace tilefall::platform
