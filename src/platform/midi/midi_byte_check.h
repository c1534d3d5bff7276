#pragma once
// Walks the bytes of a Standard MIDI File (format 0 or 1, ticks per quarter
// note), checking every length, variable-length number, status byte and data
// byte, and hands each event to a sink in file order. Nothing is read past the
// input; damage stops the walk with one error text saying what is wrong and where
// (the track and the byte offset in it).
//
// Running status: a data byte where an event starts repeats the status of the
// track's last channel event, also right after a meta or system-exclusive event
// (the format says those cancel it, but files written by others rely on it, and
// no other reading of such bytes makes sense). System-exclusive and escape (F7)
// events are skipped, as are chunks of other kinds than tracks and the bytes of a
// track after its end-of-track event; a track without that event ends with its
// chunk.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tilefall::platform {

struct MidiHeader {
  int32_t format = 0;               // 0 or 1
  int32_t tracks = 0;               // the track chunks the header announces (1 for format 0)
  int32_t ticksPerQuarterNote = 0;  // > 0
};

// Receives what the walk finds. Events come with their absolute tick in the track.
class MidiEventSink {
 public:
  virtual ~MidiEventSink() = default;
  virtual void OnHeader(const MidiHeader& header) = 0;
  virtual void OnTrack(int32_t track) = 0;
  // `status` is the event's own or the running one; `data` holds its one or two
  // data bytes (each below 0x80).
  virtual void OnChannelEvent(int32_t tick, uint8_t status, const uint8_t* data) = 0;
  // Every meta event but end-of-track; tempo events hold 3 bytes, time signatures 4.
  virtual void OnMetaEvent(int32_t tick, uint8_t type, const uint8_t* payload, size_t length) = 0;
};

// False with `error` set when the bytes are not such a file; the sink may then
// have seen part of it.
bool CheckMidiBytes(const uint8_t* data, size_t size, MidiEventSink& sink, std::string& error);

}  // namespace tilefall::platform
