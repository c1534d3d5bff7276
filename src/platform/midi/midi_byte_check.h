#pragma once
// Checks the byte structure of a Standard MIDI File before libsmf sees it, and
// gives the plain form libsmf reads safely. libsmf stops the process on some
// damaged input (its own asserts), so nothing it reads may be malformed: every
// length, variable-length number, status byte and data byte is checked here.
// The plain form holds a 6-byte header and only the declared track chunks, each
// cut after its end-of-track event (one is added where a track lacks it).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tilefall::platform {

struct CheckedMidiBytes {
  std::vector<uint8_t> bytes;  // the plain form
  int32_t format = 0;
  int32_t ticksPerQuarterNote = 0;
  int32_t tracks = 0;
};

// Absent with `error` set (what is wrong and where) when the bytes are not a
// Standard MIDI File of format 0 or 1 with ticks per quarter note.
std::optional<CheckedMidiBytes> CheckMidiBytes(const uint8_t* data, size_t size, std::string& error);

}  // namespace tilefall::platform
