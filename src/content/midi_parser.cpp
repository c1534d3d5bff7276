/*
 * Turns a MIDI file into the tempo, time signature, name and per-track notes of a song. The
 * overload that takes bytes reads the file and hands it to the other, which does the extraction.
 * The first tempo found sets the seconds per tick for the whole song, and TrackNotes uses it to
 * time the notes it builds from pairs of note-on and note-off events.
 */
#include "content/midi_parser.h"

#include <algorithm>
#include <array>

#include "platform/midi/midi_file_reader.h"

namespace tilefall {
namespace {

using platform::MidiEventType;

struct OpenNote {
  int32_t tick;
  uint8_t velocity;
};

// The first event of a kind, tracks in file order.
const platform::MidiEvent* FirstEvent(const platform::MidiFile& file, MidiEventType type) {
  for (const auto& track : file.tracks)
    for (const auto& e : track.events)
      if (e.type == type) return &e;
  return nullptr;
}

NoteList TrackNotes(const platform::MidiTrack& track, double secondsPerTick) {
  NoteList notes;
  notes.reserve(track.events.size() / 2);
  // One stack of sounding notes per note number.
  std::array<std::vector<OpenNote>, 128> open;
  for (const auto& e : track.events) {
    if (e.type == MidiEventType::NoteOn) {
      open[e.note].push_back({e.tick, e.velocity});
    } else if (e.type == MidiEventType::NoteOff && !open[e.note].empty()) {
      // The latest note-on is closed first: with ons at ticks 0 and 10 and offs at 20 and 30, the
      // notes are 10 to 20, then 0 to 30. A note-off with nothing open is ignored.
      const OpenNote on = open[e.note].back();
      open[e.note].pop_back();
      auto note = std::make_shared<NoteData>();
      note->nodeID = e.note;
      note->tickAppear = on.tick;
      note->timeAppear = static_cast<float>(on.tick * secondsPerTick);
      note->durationInTick = e.tick - on.tick;
      note->duration = note->durationInTick > 0 ? static_cast<float>(note->durationInTick * secondsPerTick) : 0.0f;
      note->volume = static_cast<float>(on.velocity) / 127.0f;
      notes.push_back(std::move(note));
    }
  }
  // Notes still open at the end of the track are left out.
  return notes;
}

}  // namespace

void MidiParser::ParseNotesData(const platform::MidiFile& midiData, MidiData& levelData,
                                const std::optional<std::vector<int32_t>>& tracksToParse) {
  const auto* signature = FirstEvent(midiData, MidiEventType::TimeSignature);
  levelData.denominator =
      signature && signature->metaData.size() >= 2 ? signature->metaData[1] : kDefaultDenominator;
  const auto* tempo = FirstEvent(midiData, MidiEventType::Tempo);
  int32_t microsecondsPerQuarterNote = tempo ? tempo->MicrosecondsPerQuarterNote() : 0;
  // Keeps the divisor below above zero. For example, 500000 microseconds give 60000000 / 500000 =
  // 120 beats per minute.
  if (microsecondsPerQuarterNote <= 0) microsecondsPerQuarterNote = kDefaultMicrosecondsPerQuarterNote;
  levelData.beatsPerMinute = static_cast<float>(60000000.0 / microsecondsPerQuarterNote);
  levelData.deltaTickPerQuarterNote = static_cast<float>(midiData.ticksPerQuarterNote);
  if (const auto* name = FirstEvent(midiData, MidiEventType::TrackName))
    levelData.songName.assign(name->metaData.begin(), name->metaData.end());

  const double secondsPerTick = (microsecondsPerQuarterNote / 1000000.0) / midiData.ticksPerQuarterNote;
  for (size_t t = 0; t < midiData.tracks.size(); ++t) {
    const auto index = static_cast<int32_t>(t);
    // No list means every track, an empty list none. Indexes are kept as map keys, so skipped
    // tracks leave gaps instead of shifting later ones.
    if (tracksToParse && std::find(tracksToParse->begin(), tracksToParse->end(), index) == tracksToParse->end())
      continue;
    levelData.notesData[index] = TrackNotes(midiData.tracks[t], secondsPerTick);
  }
}

bool MidiParser::ParseNotesData(const std::vector<uint8_t>& midiData, MidiData& levelData,
                                const std::optional<std::vector<int32_t>>& tracksToParse, std::string& error) {
  const auto file = platform::MidiFileReader::Read(midiData, error);
  if (!file) return false;
  ParseNotesData(*file, levelData, tracksToParse);
  return true;
}

}  // namespace tilefall
