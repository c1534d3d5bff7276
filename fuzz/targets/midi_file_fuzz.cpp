// A MIDI file, read and its notes paired as the song loader does: every track,
// so the pairing runs on whatever the reader accepts.
#include "content/midi_parser.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tilefall::fuzz::SetUpOnce();
  const std::vector<uint8_t> bytes(data, data + size);
  tilefall::MidiData level;
  std::string error;
  tilefall::MidiParser::ParseNotesData(bytes, level, std::nullopt, error);
  return 0;
}
