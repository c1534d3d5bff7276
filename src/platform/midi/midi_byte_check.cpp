/*
 * Validates a Standard MIDI File held in memory and reports its contents to a MidiEventSink in the
 * same pass. CheckMidiBytes checks the header, then steps from chunk to chunk and gives each track
 * to a fresh TrackCheck, which carries the byte position, absolute tick and running status.
 * Lengths are compared with the bytes left before they are used, and the first failure ends the
 * check with a reason in error. Sink calls made before a failure are not undone, so what the sink
 * gathered is complete only when the result is true.
 */
#include "platform/midi/midi_byte_check.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace tilefall::platform {
namespace {

constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kSystemExclusive = 0xF0;
constexpr uint8_t kEscape = 0xF7;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaTimeSignature = 0x58;

uint32_t ReadBigEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
  return value;
}

std::string Hex(uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

// Walks one track chunk's events into the sink.
class TrackCheck {
 public:
  TrackCheck(const uint8_t* data, size_t size, int trackIndex, MidiEventSink& sink)
      : data_(data), size_(size), track_(trackIndex), sink_(sink) {}

  // A track passes when its end-of-track event is reached or its bytes run out exactly between
  // events; bytes after the end-of-track event are not looked at.
  bool Run(std::string& error) {
    bool ended = false;
    while (pos_ < size_ && !ended) {
      uint32_t delta = 0;
      if (!ReadVariableLength(delta, "a delta time", error)) return false;
      tick_ += delta;
      // One delta is at most 268435455, so the 64-bit sum cannot wrap before this test, and Tick()
      // can narrow it without loss. Eight such deltas give 2147483640 and still fit; a ninth
      // fails.
      if (tick_ > std::numeric_limits<int32_t>::max()) return Fail("ticks grow past the largest time", error);
      if (pos_ >= size_) return Fail("ends after a delta time without its event", error);
      if (!ReadEvent(ended, error)) return false;
    }
    return true;
  }

 private:
  bool ReadEvent(bool& ended, std::string& error) {
    uint8_t status = data_[pos_];
    if (status & 0x80) {
      ++pos_;
    } else if (runningStatus_ == 0) {
      return Fail("has a data byte " + Hex(status) + " where an event should start", error);
    } else {
      // pos_ stays on the data byte, which becomes the event's first. After 90 3C 40, the bytes 00
      // 3E 40 are a delta of 0 and another 0x90 event with data 3E 40.
      status = runningStatus_;  // running status: the last channel event's status repeats
    }

    if (status < 0xF0) {
      // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
      // events two.
      const size_t count = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
      if (size_ - pos_ < count) return Fail("ends inside a channel event", error);
      for (size_t i = 0; i < count; ++i)
        if (data_[pos_ + i] & 0x80) return Fail("has a status byte " + Hex(data_[pos_ + i]) + " inside a channel event", error);
      sink_.OnChannelEvent(Tick(), status, data_ + pos_);
      pos_ += count;
      runningStatus_ = status;
      return true;
    }
    if (status == kMetaEvent) {
      if (pos_ >= size_) return Fail("ends inside a meta event", error);
      const uint8_t type = data_[pos_++];
      uint32_t length = 0;
      if (!ReadVariableLength(length, "a meta event's length", error)) return false;
      // pos_ never passes size_, so the subtraction cannot wrap; adding length to pos_ instead
      // could overflow where size_t has 32 bits.
      if (length > size_ - pos_) return Fail("has a meta event longer than the track", error);
      if (type == kMetaTempo && length != 3) return Fail("has a tempo event of " + std::to_string(length) + " bytes (3 expected)", error);
      if (type == kMetaTimeSignature && length != 4)
        return Fail("has a time-signature event of " + std::to_string(length) + " bytes (4 expected)", error);
      // The end-of-track event only stops Run; the sink does not receive it.
      ended = type == kMetaEndOfTrack;
      if (!ended) sink_.OnMetaEvent(Tick(), type, data_ + pos_, length);
      pos_ += length;
      return true;
    }
    // Their bytes are skipped, and they leave running status as it was.
    if (status == kSystemExclusive || status == kEscape) {
      uint32_t length = 0;
      if (!ReadVariableLength(length, "a system-exclusive length", error)) return false;
      if (length > size_ - pos_) return Fail("has a system-exclusive event longer than the track", error);
      pos_ += length;
      return true;
    }
    return Fail("has a status byte " + Hex(status) + " that a MIDI file may not hold", error);
  }

  // At most four bytes, seven bits each, the last without its top bit.
  bool ReadVariableLength(uint32_t& value, const char* what, std::string& error) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
      if (pos_ >= size_) return Fail(std::string("ends inside ") + what, error);
      const uint8_t b = data_[pos_++];
      // The most significant group comes first: 0x81 0x48 gives 1, then 1 * 128 + 72 = 200.
      value = (value << 7) | (b & 0x7F);
      if (!(b & 0x80)) return true;
    }
    return Fail(std::string("has ") + what + " longer than four bytes", error);
  }

  int32_t Tick() const { return static_cast<int32_t>(tick_); }

  bool Fail(const std::string& what, std::string& error) const {
    error = "track " + std::to_string(track_) + " " + what + " (byte " + std::to_string(pos_) + " of the track)";
    return false;
  }

  const uint8_t* data_;
  size_t size_;
  int track_;
  MidiEventSink& sink_;
  size_t pos_ = 0;
  uint64_t tick_ = 0;
  uint8_t runningStatus_ = 0;
};

}  // namespace

bool CheckMidiBytes(const uint8_t* data, size_t size, MidiEventSink& sink, std::string& error) {
  // 14 bytes are the 8-byte chunk head plus the three 16-bit fields, so the fixed reads below stay
  // inside the data.
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0) {
    error = "not a Standard MIDI File (no MThd header)";
    return false;
  }
  const uint32_t headerLength = ReadBigEndian(data + 4, 4);
  if (headerLength < 6 || headerLength > size - 8) {
    error = "the MIDI header has a wrong length (" + std::to_string(headerLength) + ")";
    return false;
  }
  MidiHeader header;
  header.format = static_cast<int32_t>(ReadBigEndian(data + 8, 2));
  header.tracks = static_cast<int32_t>(ReadBigEndian(data + 10, 2));
  const uint32_t division = ReadBigEndian(data + 12, 2);
  if (header.format > 1) {
    error = "MIDI format " + std::to_string(header.format) + " is not supported (only 0 and 1)";
    return false;
  }
  if (header.tracks == 0 || (header.format == 0 && header.tracks != 1)) {
    error = "a MIDI file of format " + std::to_string(header.format) + " cannot hold " +
            std::to_string(header.tracks) + " tracks";
    return false;
  }
  // With the top bit set, the field holds a frame rate and ticks per frame instead of ticks per
  // quarter note.
  if (division & 0x8000) {
    error = "MIDI time in SMPTE frames is not supported (only ticks per quarter note)";
    return false;
  }
  if (division == 0) {
    error = "the MIDI header gives 0 ticks per quarter note";
    return false;
  }
  header.ticksPerQuarterNote = static_cast<int32_t>(division);
  sink.OnHeader(header);

  size_t pos = 8 + headerLength;  // a longer header's extra bytes are skipped
  int found = 0;
  while (found < header.tracks) {
    if (size - pos < 8) {
      error = "the MIDI file ends after " + std::to_string(found) + " of its " + std::to_string(header.tracks) +
              " tracks";
      return false;
    }
    const uint32_t length = ReadBigEndian(data + pos + 4, 4);
    if (length > size - pos - 8) {
      error = "track " + std::to_string(found) + " is cut short (" + std::to_string(length) + " bytes announced, " +
              std::to_string(size - pos - 8) + " present)";
      return false;
    }
    if (std::memcmp(data + pos, "MTrk", 4) == 0) {
      sink.OnTrack(found);
      if (!TrackCheck(data + pos + 8, length, found, sink).Run(error)) return false;
      ++found;
    }  // chunks of other kinds are skipped, as the format asks
    // The length test above keeps pos within size. Only MTrk chunks raise found, so skipped chunks
    // do not shift track numbers, and whatever follows the last announced track is left unread.
    pos += 8 + length;
  }
  return true;
}

}  // namespace tilefall::platform
