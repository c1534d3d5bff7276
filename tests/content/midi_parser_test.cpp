// MIDI files become notes per track: times from the first tempo, the stored
// denominator, and a note-off ending the latest sounding note of its number.
#include "content/midi_parser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tilefall {
namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
  std::ifstream in("tests/data/midi/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(MidiParserTest, OverlappingNotesOfOneNumberPairWithTheLatestNoteOn) {
  for (const char* name : {"duet.mid", "duet-compact.mid"}) {
    SCOPED_TRACE(name);
    MidiData data;
    std::string error;
    ASSERT_TRUE(MidiParser::ParseNotesData(Fixture(name), data, std::nullopt, error)) << error;
    EXPECT_FLOAT_EQ(data.beatsPerMinute, 100);
    EXPECT_EQ(data.deltaTickPerQuarterNote, 480);
    EXPECT_EQ(data.denominator, 2);  // 3/4 stores the power 2
    EXPECT_EQ(data.songName, "Duet");
    ASSERT_EQ(data.notesData.size(), 3u);
    EXPECT_TRUE(data.notesData[0].empty());
    EXPECT_EQ(data.notesData[1].size(), 9u);
    EXPECT_EQ(data.notesData[2].size(), 6u);

    // G4 at 1 and again at 481; the note-off at 600 ends the second, the one at 1080 the first.
    const auto& melody = data.notesData[1];
    const double secondsPerTick = 0.6 / 480;
    EXPECT_EQ(melody[0]->nodeID, 67);
    EXPECT_EQ(melody[0]->tickAppear, 481);
    EXPECT_EQ(melody[0]->durationInTick, 119);
    EXPECT_FLOAT_EQ(melody[0]->timeAppear, static_cast<float>(481 * secondsPerTick));
    EXPECT_FLOAT_EQ(melody[0]->duration, static_cast<float>(119 * secondsPerTick));
    EXPECT_FLOAT_EQ(melody[0]->volume, 80 / 127.0f);
    EXPECT_EQ(melody[1]->tickAppear, 1);
    EXPECT_EQ(melody[1]->durationInTick, 1079);
    EXPECT_FLOAT_EQ(melody[1]->volume, 105 / 127.0f);
  }
}

TEST(MidiParserTest, OnlyTheTracksAskedForAndTheDefaults) {
  MidiData data;
  std::string error;
  ASSERT_TRUE(MidiParser::ParseNotesData(Fixture("duet.mid"), data, std::vector<int32_t>{2, 5}, error));
  ASSERT_EQ(data.notesData.size(), 1u);
  EXPECT_EQ(data.notesData.count(2), 1u);

  // No tempo and no time signature: 120 beats per minute and denominator 2. A
  // note-off without a note-on and a note left sounding give no note.
  const std::vector<uint8_t> bare = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 20,
                                     0, 0x80, 50, 0, 0, 0x90, 60, 64, 0x60, 0x80, 60, 0, 0, 0x90, 62, 1, 0, 0xFF, 0x2F, 0};
  MidiData plain;
  ASSERT_TRUE(MidiParser::ParseNotesData(bare, plain, std::nullopt, error)) << error;
  EXPECT_FLOAT_EQ(plain.beatsPerMinute, 120);
  EXPECT_EQ(plain.denominator, 2);
  ASSERT_EQ(plain.notesData[0].size(), 1u);
  EXPECT_FLOAT_EQ(plain.notesData[0][0]->duration, 0.5f);
  EXPECT_FLOAT_EQ(plain.notesData[0][0]->volume, 64 / 127.0f);

  MidiData none;
  EXPECT_FALSE(MidiParser::ParseNotesData({1, 2, 3}, none, std::nullopt, error));
  EXPECT_EQ(error, "not a Standard MIDI File (no MThd header)");
}

}  // namespace
}  // namespace tilefall
