#pragma once
// Reads a Standard MIDI File (format 0 or 1, ticks per quarter note) with libsmf.
// Damaged input gives a clear error text, never a crash: the bytes are checked
// first (midi_byte_check.h), and libsmf's own log lines are collected instead
// of printed, to become part of the error.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/midi_file.h"

namespace tilefall::platform {

class MidiFileReader {
 public:
  // Absent with `error` set when the bytes are not a readable MIDI file.
  static std::optional<MidiFile> Read(const uint8_t* data, size_t size, std::string& error);
  static std::optional<MidiFile> Read(const std::vector<uint8_t>& bytes, std::string& error) {
    return Read(bytes.data(), bytes.size(), error);
  }
};

}  // namespace tilefall::platform
