// The MIDI reader against an independent reader (@tonejs/midi, run once by
// tests/data/midi/make-fixtures.mjs on abc2midi's files), and against damaged bytes.
#include "platform/midi/midi_file_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "support/case_names.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

// The path is relative, so the tests must run from the directory that contains "tests".
const std::string kFixtures = "tests/data/midi/";

// A file that cannot be opened gives an empty vector, not an exception; the reader then reports a
// missing MThd header.
std::vector<uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(kFixtures + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The defaulted comparison covers all four fields, so comparing two note lists checks pitch,
// start, length and velocity together.
struct Note {
  int midi = 0;
  int ticks = 0;
  int durationTicks = 0;
  int velocity = 0;
  bool operator==(const Note&) const = default;
};

// Pairs each note-off with the earliest unmatched note-on of its number, as the
// independent reader does, and lists the notes by start tick and number.
std::vector<Note> NotesOf(const MidiTrack& track) {
  // One first-in, first-out queue per note number, because a number can start again while it still
  // sounds. With starts at 1 and 481 and ends at 600 and 1080, the pairs are 1 to 600 and 481 to
  // 1080, each 599 ticks long. The channel plays no part in the pairing.
  std::map<int, std::deque<Note>> open;
  std::vector<Note> notes;
  for (const auto& e : track.events) {
    if (e.type == MidiEventType::NoteOn) {
      open[e.note].push_back({e.note, e.tick, 0, e.velocity});
    } else if (e.type == MidiEventType::NoteOff && !open[e.note].empty()) {
      // A note enters the result only when its end arrives. A note-off with nothing open is
      // ignored, and a note-on that never ends is left out of the list.
      Note n = open[e.note].front();
      open[e.note].pop_front();
      n.durationTicks = e.tick - n.ticks;
      notes.push_back(n);
    }
  }
  // Notes were appended in the order of their ends, so they need sorting by start. The stable sort
  // keeps equal starts of one number in their earlier order, which makes the comparison
  // repeatable.
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
    return a.ticks != b.ticks ? a.ticks < b.ticks : a.midi < b.midi;
  });
  return notes;
}

// The reference stores velocity as a fraction of 127. It is rounded, not truncated, because a
// product such as 63.999 must become 64 to match the byte in the file.
std::vector<Note> NotesOf(const nlohmann::json& track) {
  std::vector<Note> notes;
  for (const auto& n : track["notes"])
    notes.push_back({n["midi"], n["ticks"], n["durationTicks"],
                     static_cast<int>(std::lround(n["velocity"].get<double>() * 127))});
  // Must use the same ordering as the other overload, since the two lists are compared element by
  // element.
  std::stable_sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) {
    return a.ticks != b.ticks ? a.ticks < b.ticks : a.midi < b.midi;
  });
  return notes;
}

// The parameter is a pair: the MIDI file to read, then the JSON reference it must agree with. Two
// MIDI files may share one reference.
class MidiFileReaderFixtureTest : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(MidiFileReaderFixtureTest, AgreesWithTheIndependentReader) {
  const auto& [midiName, referenceName] = GetParam();
  std::ifstream referenceFile(kFixtures + referenceName);
  const auto reference = nlohmann::json::parse(referenceFile);
  std::string error;
  const auto file = MidiFileReader::Read(ReadFixture(midiName), error);
  ASSERT_TRUE(file) << error;

  EXPECT_EQ(file->ticksPerQuarterNote, reference["ppq"].get<int>());
  // Tempo and time signature come from the first events of their kinds.
  const MidiEvent* tempo = nullptr;
  // Both pointers refer to events inside the file's tracks, so they hold only as long as that file
  // does.
  const MidiEvent* signature = nullptr;
  // The search goes track by track, so "first" means the lowest track holding such an event, not
  // the smallest tick over all tracks.
  for (const auto& track : file->tracks)
    for (const auto& e : track.events) {
      if (e.type == MidiEventType::Tempo && !tempo) tempo = &e;
      if (e.type == MidiEventType::TimeSignature && !signature) signature = &e;
    }
  ASSERT_TRUE(tempo && signature);
  // A minute has 60e6 microseconds, so dividing by the length of a quarter note gives beats per
  // minute: 500000 microseconds gives 120.
  EXPECT_NEAR(60e6 / tempo->MicrosecondsPerQuarterNote(), reference["tempos"][0]["bpm"].get<double>(), 1e-9);
  EXPECT_EQ(tempo->tick, reference["tempos"][0]["ticks"].get<int>());
  // The size is asserted first because the next checks index into these bytes.
  ASSERT_EQ(signature->metaData.size(), 4u);
  EXPECT_EQ(signature->metaData[0], reference["timeSignatures"][0]["timeSignature"][0].get<int>());
  // MIDI stores the denominator as a power of two: a byte of 2 means 1 << 2, a quarter note.
  EXPECT_EQ(1 << signature->metaData[1], reference["timeSignatures"][0]["timeSignature"][1].get<int>());

  // The reference may leave out leading tracks of the file; this is the index in the file of its
  // first listed track.
  const int firstTrack = reference["firstTrack"];
  const auto& tracks = reference["tracks"];
  // An assertion, not an expectation: the loop below indexes the file's tracks with the offset
  // added and would run past the end if the counts differed.
  ASSERT_EQ(file->tracks.size(), tracks.size() + firstTrack);
  for (size_t t = 0; t < tracks.size(); ++t) {
    SCOPED_TRACE("track " + std::to_string(t + firstTrack));
    EXPECT_EQ(NotesOf(file->tracks[t + firstTrack]), NotesOf(tracks[t]));
  }
}

// The compact files hold the same events with running status and note-on of
// velocity 0 for every note-off.
INSTANTIATE_TEST_SUITE_P(Fixtures, MidiFileReaderFixtureTest,
                         ::testing::Values(std::pair{"duet.mid", "duet.tonejs.json"},
                                           std::pair{"duet-compact.mid", "duet.tonejs.json"},
                                           std::pair{"scale.mid", "scale.tonejs.json"},
                                           std::pair{"scale-compact.mid", "scale.tonejs.json"}),
                         [](const auto& info) { return tilefall::testing::CaseName(info.param.first); });

// Guards the fixture itself: the pairing of overlapping notes is only exercised if the file really
// holds overlaps.
TEST(MidiFileReaderTest, TheDuetHasSeveralTracksAndOverlappingNotesOfOneNumber) {
  std::string error;
  const auto file = MidiFileReader::Read(ReadFixture("duet-compact.mid"), error);
  ASSERT_TRUE(file) << error;
  ASSERT_EQ(file->tracks.size(), 3u);
  EXPECT_EQ(file->format, 1);
  // G4 starts again at 481 before its first sounding ends at 600.
  std::vector<std::pair<MidiEventType, int>> g4;
  // Number 67 is the G4 meant above. The type has to be tested too, because other events also have
  // a note field, and the tick limit keeps only the first two starts and ends.
  for (const auto& e : file->tracks[1].events)
    if (e.note == 67 && (e.type == MidiEventType::NoteOn || e.type == MidiEventType::NoteOff) && e.tick < 1200)
      g4.emplace_back(e.type, e.tick);
  EXPECT_EQ(g4, (std::vector<std::pair<MidiEventType, int>>{{MidiEventType::NoteOn, 1},
                                                             {MidiEventType::NoteOn, 481},
                                                             {MidiEventType::NoteOff, 600},
                                                             {MidiEventType::NoteOff, 1080}}));
  // Each track name found overwrites the flag, so the last one in the track decides.
  bool named = false;
  for (const auto& e : file->tracks[1].events)
    if (e.type == MidiEventType::TrackName) named = std::string(e.metaData.begin(), e.metaData.end()) == "Duet";
  EXPECT_TRUE(named);
}

// Builds the 14-byte header chunk: the tag, a length of 6, then three 16-bit numbers with the high
// byte first. A division of 480 is 0x01E0 and becomes the bytes 0x01, 0xE0.
std::vector<uint8_t> Header(uint16_t format, uint16_t tracks, uint16_t division) {
  return {'M', 'T', 'h', 'd', 0, 0, 0, 6, uint8_t(format >> 8), uint8_t(format), uint8_t(tracks >> 8),
          uint8_t(tracks), uint8_t(division >> 8), uint8_t(division)};
}

// Takes the file by value and returns the longer copy, so calls can be nested to add several
// tracks and a shared header stays unchanged. The announced length always equals the events given;
// tests that need a wrong length cut the result afterwards.
std::vector<uint8_t> WithTrack(std::vector<uint8_t> file, const std::vector<uint8_t>& events) {
  const auto n = static_cast<uint32_t>(events.size());
  file.insert(file.end(), {'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  file.insert(file.end(), events.begin(), events.end());
  return file;
}

TEST(MidiFileReaderTest, DamagedFilesGiveAClearError) {
  const auto header = Header(0, 1, 480);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Byte positions in the messages count from 0 at the first byte after the track's chunk header,
  // and give the place where reading stopped. In {0, 0x3C, 0x40} the delta time is byte 0, so the
  // stray 0x3C is byte 1. In the long meta event, bytes 0 to 3 are the delta, 0xFF, type and
  // length, so the data that should run to 127 bytes starts at byte 4.
  const std::vector<Case> cases = {
      {"empty", {}, "not a Standard MIDI File (no MThd header)"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'},
       "not a Standard MIDI File (no MThd header)"},
      {"no tracks", Header(1, 0, 480), "a MIDI file of format 1 cannot hold 0 tracks"},
      {"format 2", WithTrack(Header(2, 1, 480), {0, 0xFF, 0x2F, 0}), "MIDI format 2 is not supported (only 0 and 1)"},
      {"SMPTE", WithTrack(Header(0, 1, 0xE728), {0, 0xFF, 0x2F, 0}),
       "MIDI time in SMPTE frames is not supported (only ticks per quarter note)"},
      {"track missing", Header(0, 1, 480), "the MIDI file ends after 0 of its 1 tracks"},
      {"running status with nothing to repeat", WithTrack(header, {0, 0x3C, 0x40}),
       "track 0 has a data byte 0x3C where an event should start (byte 1 of the track)"},
      {"event cut short", WithTrack(header, {0, 0x90, 0x3C}), "track 0 ends inside a channel event (byte 2 of the track)"},
      {"endless delta", WithTrack(header, {0x81, 0x81, 0x81, 0x81, 0x01}),
       "track 0 has a delta time longer than four bytes (byte 4 of the track)"},
      {"long meta", WithTrack(header, {0, 0xFF, 0x01, 0x7F, 'a'}),
       "track 0 has a meta event longer than the track (byte 4 of the track)"},
      {"short tempo", WithTrack(header, {0, 0xFF, 0x51, 0x02, 0x07, 0xA1}),
       "track 0 has a tempo event of 2 bytes (3 expected) (byte 4 of the track)"},
      {"system common", WithTrack(header, {0, 0xF2, 0, 0}),
       "track 0 has a status byte 0xF2 that a MIDI file may not hold (byte 2 of the track)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(MidiFileReader::Read(c.bytes, error)) << c.what;
    // The whole message is compared, so changing its wording or the way positions are counted
    // means changing this table too.
    EXPECT_EQ(error, c.error) << c.what;
  }
  // The announced track length is longer than what follows.
  auto cut = WithTrack(header, {0, 0x90, 0x3C, 0x40, 0x10, 0x80, 0x3C, 0x00, 0, 0xFF, 0x2F, 0});
  // Takes off the last three bytes, but the chunk header still announces 12, so 9 are present.
  cut.resize(cut.size() - 3);
  std::string error;
  EXPECT_FALSE(MidiFileReader::Read(cut, error));
  EXPECT_EQ(error, "track 0 is cut short (12 bytes announced, 9 present)");
}

TEST(MidiFileReaderTest, ATrackWithoutItsEndAndChunksOfOtherKindsAreRead) {
  auto bytes = Header(0, 1, 96);
  // A chunk with an unknown tag has to be skipped by its length of 2. It does not count as the one
  // track the header announces.
  bytes.insert(bytes.end(), {'X', 't', 'r', 'a', 0, 0, 0, 2, 1, 2});
  bytes = WithTrack(bytes, {0, 0x90, 0x3C, 0x40, 0x60, 0x3C, 0x00});  // running status, no end of track
  std::string error;
  const auto file = MidiFileReader::Read(bytes, error);
  ASSERT_TRUE(file) << error;
  ASSERT_EQ(file->tracks.size(), 1u);
  ASSERT_EQ(file->tracks[0].events.size(), 2u);
  // The second event was written as a note-on of velocity 0, and the reader reports it as a
  // note-off. Its delta of 0x60 puts it at tick 96.
  EXPECT_EQ(file->tracks[0].events[1].type, MidiEventType::NoteOff);
  EXPECT_EQ(file->tracks[0].events[1].tick, 96);
  EXPECT_EQ(file->ticksPerQuarterNote, 96);
}

// Hand-built tracks of 96 ticks per quarter note: the notes of track 0, or one error.
TEST(MidiFileReaderTest, HandBuiltFilesGiveTheirNotesOrOneError) {
  const auto header = Header(0, 1, 96);
  const std::vector<uint8_t> end = {0, 0xFF, 0x2F, 0};
  // Appends the four-byte end-of-track event unless told not to. Cases that break off inside an
  // event pass false, because the added bytes would otherwise be read as the rest of that event.
  auto track = [&](std::vector<uint8_t> events, bool ended = true) {
    if (ended) events.insert(events.end(), end.begin(), end.end());
    return WithTrack(header, events);
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<Note> notes;
    std::string error;  // empty when the file reads
  };
  // Deltas add up along the track: 0x30 is 48 ticks and 0x60 is 96. In the velocity 0 case, note
  // 60 runs from 0 to 48, note 62 starts there with a delta of 0 and its note-off 0x30 later falls
  // at 96, so both last 48.
  const std::vector<Case> cases = {
      {"running status after a meta event",
       track({0, 0x90, 60, 64, 0, 0xFF, 0x01, 1, 'a', 0, 62, 80, 0x60, 0x80, 60, 0, 0, 62, 0}),
       {{60, 0, 96, 64}, {62, 0, 96, 80}}, ""},
      {"running status after a system-exclusive event",
       track({0, 0x90, 60, 64, 0, 0xF0, 3, 0x7E, 0x7F, 0xF7, 0, 62, 80, 0x60, 0x80, 60, 0, 0, 62, 0}),
       {{60, 0, 96, 64}, {62, 0, 96, 80}}, ""},
      {"an escape event is skipped, note bytes and all",
       track({0, 0x90, 60, 64, 0, 0xF7, 3, 0x90, 61, 100, 0x60, 60, 0}), {{60, 0, 96, 64}}, ""},
      {"a note-on of velocity 0 and a note-off both end a note",
       track({0, 0x90, 60, 64, 0x30, 60, 0, 0, 62, 70, 0x30, 0x80, 62, 0x40}), {{60, 0, 48, 64}, {62, 48, 48, 70}}, ""},
      {"the bytes after the end of the track are not events", WithTrack(header, {0, 0x90, 60, 64, 0x60, 60, 0, 0, 0xFF, 0x2F, 0, 0x3C}),
       {{60, 0, 96, 64}}, ""},
      {"a data byte after a meta event with no channel event before",
       track({0, 0xFF, 0x01, 1, 'a', 0, 60, 64}), {},
       "track 0 has a data byte 0x3C where an event should start (byte 6 of the track)"},
      {"a truncated track", [&] {
         // Seven event bytes plus the four of the track's end make the 11 announced; dropping five
         // leaves 6.
         auto bytes = track({0, 0x90, 60, 64, 0x60, 60, 0});
         bytes.resize(bytes.size() - 5);
         return bytes;
       }(),
       {}, "track 0 is cut short (11 bytes announced, 6 present)"},
      {"a track cut inside a meta event", track({0, 0x90, 60, 64, 0, 0xFF}, false), {},
       "track 0 ends inside a meta event (byte 6 of the track)"},
      {"a system-exclusive event longer than the track", track({0, 0xF0, 0x20, 1, 2}, false), {},
       "track 0 has a system-exclusive event longer than the track (byte 3 of the track)"},
      {"a status byte inside a note", track({0, 0x90, 60, 0x90, 64}, false), {},
       "track 0 has a status byte 0x90 inside a channel event (byte 2 of the track)"},
      {"running status does not carry into the next track",
       WithTrack(WithTrack(Header(1, 2, 96), {0, 0x90, 60, 64, 0, 0xFF, 0x2F, 0}), {0, 62, 64}), {},
       "track 1 has a data byte 0x3E where an event should start (byte 1 of the track)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto file = MidiFileReader::Read(c.bytes, error);
    // Checked for good files as well, whose expected message is empty, so a successful read must
    // leave no error text.
    EXPECT_EQ(error, c.error);
    if (!c.error.empty()) {
      EXPECT_FALSE(file);
      continue;
    }
    ASSERT_TRUE(file);
    // Asserted because the next line reads track 0.
    ASSERT_FALSE(file->tracks.empty());
    EXPECT_EQ(NotesOf(file->tracks[0]), c.notes);
  }
}

// A file of exactly the bound reads; one byte more is refused without a walk of
// its events, from memory and from a path (the path's size is asked first).
TEST(MidiFileReaderTest, FilesOverFourMebibytesAreRefused) {
  auto bytes = WithTrack(Header(0, 1, 96), {0, 0x90, 60, 64, 0x60, 60, 0, 0, 0xFF, 0x2F, 0});
  // The 8 is the padding chunk's own tag and length field. The bytes so far are 14 + 8 + 11 = 33,
  // so the padding is 4194304 - 33 - 8 = 4194263 and the file ends exactly on the bound.
  const auto padding = static_cast<uint32_t>(MidiFileReader::kMaxFileBytes - bytes.size() - 8);
  bytes.insert(bytes.end(), {'X', 'p', 'a', 'd', uint8_t(padding >> 24), uint8_t(padding >> 16), uint8_t(padding >> 8),
                             uint8_t(padding)});
  // Fills the padding chunk with zero bytes up to the announced length.
  bytes.resize(MidiFileReader::kMaxFileBytes);
  std::string error;
  EXPECT_TRUE(MidiFileReader::Read(bytes, error)) << error;
  auto over = bytes;
  over.push_back(0);
  EXPECT_FALSE(MidiFileReader::Read(over, error));
  EXPECT_EQ(error, "the MIDI file holds 4194305 bytes, more than the 4 MiB (4194304 bytes) a MIDI file may hold");

  const std::filesystem::path dir = tilefall::testing::MakeTempDir("tilefall-midi");
  const auto write = [&](const std::string& name, const std::vector<uint8_t>& content) {
    // The stream is a temporary that closes at the end of this statement, so the content is on its
    // way to the file system before the path is handed to the loader.
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                       static_cast<std::streamsize>(content.size()));
    return (dir / name).string();
  };
  const auto atBound = MidiFileReader::LoadBytes(write("bound.mid", bytes), error);
  ASSERT_TRUE(atBound) << error;
  EXPECT_EQ(*atBound, bytes);
  // The path is kept because the expected message begins with it, where the check from memory says
  // "the MIDI file".
  const std::string overPath = write("over.mid", over);
  EXPECT_FALSE(MidiFileReader::LoadBytes(overPath, error));
  EXPECT_EQ(error, overPath + " holds 4194305 bytes, more than the 4 MiB (4194304 bytes) a MIDI file may hold");
  // A directory and a missing file must give the same message, so being able to open a path is not
  // enough to count as readable.
  for (const auto& unreadable : {dir.string(), (dir / "missing.mid").string()}) {
    EXPECT_FALSE(MidiFileReader::LoadBytes(unreadable, error));
    EXPECT_EQ(error, "cannot read " + unreadable);
  }
  std::filesystem::remove_all(dir);
}

// Flipped, inserted, deleted bytes and cut files: an error or a file, never a crash.
TEST(MidiFileReaderTest, RandomDamageNeverCrashes) {
  // A fixed seed, with plain remainders in place of the library's distributions, gives the same
  // sequence of damage with every standard library, so a failure can be repeated.
  std::mt19937 rng(1234);
  const std::vector<std::vector<uint8_t>> sources = {ReadFixture("duet.mid"), ReadFixture("duet-compact.mid"),
                                                     ReadFixture("scale-compact.mid")};
  int read = 0, refused = 0;
  for (int i = 0; i < 4000; ++i) {
    auto bytes = sources[i % sources.size()];
    const int edits = 1 + static_cast<int>(rng() % 6);
    // Deleting the last byte or cutting at 0 can leave nothing, and the remainder by the size
    // below would then divide by zero.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const size_t at = rng() % bytes.size();
      switch (rng() % 4) {
        case 0: bytes[at] = static_cast<uint8_t>(rng()); break;
        case 1: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(rng())); break;
        case 2: bytes.erase(bytes.begin() + static_cast<long>(at)); break;
        // The position is below the current size, so this always shortens the file by at least one
        // byte.
        default: bytes.resize(at); break;
      }
    }
    std::string error;
    if (MidiFileReader::Read(bytes, error)) {
      ++read;
    } else {
      // A refusal has to come with a reason.
      EXPECT_FALSE(error.empty());
      ++refused;
    }
  }
  // Both counts must be above zero: otherwise the damage would have tested only the accepting or
  // only the refusing path.
  EXPECT_GT(read, 0);
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace tilefall::platform
