/*
 * Feeds small charts, JSON with score strings inside, to the decoder and checks the notes, times
 * and sound lists that come out. The notation tests take the steps of reading a score one by one:
 * FixString flattens the text, GetNoteInfo reads one token of that flat form, and
 * convertStringToNoteId turns a note name into a number. The fixture tests then decode whole
 * charts. With the values that Chart fills in, a token of length L takes one tile of 480 ticks or
 * 0.5 seconds, and the expected numbers for those charts follow from that.
 */
#include <gtest/gtest.h>


#include "content/pt_track_data.h"
#include "content/tiles_chart_decoder.h"
#include "platform/resources.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

// The extra text is placed in front of the scores key, so when it is not empty it has to end with
// its own comma. The scores are passed as a complete JSON array with one string per track.
std::string Chart(const std::string& scoresJson, const std::string& extra = "") {
  return R"({"baseBpm":120,"musics":[{"id":1,"baseBeats":0.5,)" + extra + R"("scores":)" + scoresJson + "}]}";
}

class TilesChartTest : public testing::WorldTest {
 protected:
  // A failed decode is recorded and gives an empty level, so the size check in the test fails
  // instead of a null pointer being read. Type 2 leaves silences as they are, while type 1 closes
  // long ones.
  LevelDataModel Decode(const std::string& text, int32_t typeZorv = 2) {
    std::string error;
    auto level = TilesChartDecoder::Decode(std::make_shared<SongDataModel>(), text, typeZorv, "json/test", error);
    EXPECT_TRUE(level) << error;
    return level ? *level : LevelDataModel{};
  }
  // The map is keyed by the note object. A missing index or entry throws and so fails the test.
  // The reference points into the level's map, so the level has to outlive it.
  static const NoteList& Sounds(const LevelDataModel& level, size_t view) {
    return level.dicNotePlay->at(level.noteData.at(view));
  }
};

TEST(TilesChartNotation, ScoresAreNormalised) {
  // A length in brackets moves behind a colon, round brackets go, and a group 5<a,b> becomes
  // 5=a$b. Replacing the comma inside a group is what lets the remaining commas separate tokens
  // without tracking brackets.
  const std::pair<const char*, const char*> cases[] = {
      {"5<c1[L],e1[L]>", "5=c1:L$e1:L"},
      {"(c1.e1)[K]", "c1.e1:K"},
      {"a1[L],5<d2[K],b1[K]>,g1[L];U", "a1:L,5=d2:K$b1:K,g1:L;U"},
      {"g1~b1~d2[K],T", "g1~b1~d2:K,T"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(TilesChartDecoder::FixString(in), out) << in;
}

TEST(TilesChartNotation, NoteNamesMapPerInstrument) {
  struct Case {
    const char* instrument;
    const char* name;
    int32_t id;
  };
  // Piano numbers rise by 12 per octave, from c at 48 to c1 at 60, and capitals with a negative
  // number lie below. The other instruments add a thousand of their own, so bass E-1 is 1000 + 40.
  // Names outside an instrument's range give 201 instead of an error: bass refuses B-2, which
  // bass2 accepts as 2035.
  const Case cases[] = {
      {"piano", "c", 48},      {"piano", "c1", 60},       {"piano", "A-1", 45},   {"piano", "c5", 108},
      {"piano", "#f2", 78},    {"piano", "C-3", 12},      {"piano", "c6", 201},   {"piano", "h", 201},
      {"piano", "C", 201},     {"bass", "E-1", 1040},     {"bass", "#d2", 1075},  {"bass", "B-2", 201},
      {"bass2", "B-2", 2035},  {"bass2", "#d2", 2075},    {"bass2", "e2", 201},   {"drum", "#G-1", 3044},
      {"try_drum", "f", 3065}, {"drum", "c", 201},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PTTrackData::convertStringToNoteId(c.instrument, c.name), c.id) << c.instrument << " " << c.name;
}

TEST(TilesChartNotation, TokensGiveLengthsAndSlots) {
  PTTrackData track;
  struct Case {
    const char* token;
    int32_t coff;
    float height;
    size_t slots;
    bool mute;
    bool continuous;
  };
  // The length letters add up and the sum is multiplied by coff: K is 2, L is 1 and M is 0.5, so
  // KLM gives 3.5, and ST gives 6 or, with coff 2, 12. A token without letters has length 0. The
  // separator decides the slots: a dot keeps one per sound, while ~ turns three sounds into four
  // slots and ^ turns two into five.
  const Case cases[] = {
      {"U", 1, 1, 1, true, false},          {"ST", 1, 6, 1, true, false},       {"U", 2, 2, 1, true, false},
      {"ST", 2, 12, 1, true, false},        {"R", 1, 8, 1, true, false},        {"c1.e1:K", 1, 2, 2, false, false},
      {"c1~e1~g1:L", 1, 1, 4, false, true}, {"c1^e1:L", 1, 1, 5, false, true},  {"c1@e1:K", 2, 4, 4, false, true},
      {"c1:JK", 1, 6, 1, false, false},     {"c1:KLM", 1, 3.5f, 1, false, false}, {"c1", 1, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    const InfoANote info = track.GetNoteInfo("piano", c.token, c.coff);
    EXPECT_FLOAT_EQ(info.GetHeight(), c.height) << c.token;
    EXPECT_EQ(info.id.size(), c.slots) << c.token;
    EXPECT_EQ(info.isMute, c.mute) << c.token;
    EXPECT_EQ(info.isContinuous, c.continuous) << c.token;
  }
}

TEST_F(TilesChartTest, ChordsRestsAndOtherTracksFillTheSoundLists) {
  // The chord covers ticks 0 to 960 and the rest 960 to 1440, which puts e1 at 1440. The bass
  // notes at 0 and 480 both fall under the chord, so its tile takes them into its sound list.
  const auto level = Decode(Chart(R"(["(c1.e1)[K],U,e1[L]", "E-1[L],B-1[L]"])", R"("instruments":["piano","bass"],)"));
  ASSERT_EQ(level.noteData.size(), 2u);  // the rest's tile has no sound and goes
  EXPECT_EQ(level.noteData[0]->nodeID, 60);
  EXPECT_FLOAT_EQ(level.noteData[0]->duration, 1.0f);
  EXPECT_EQ(level.noteData[1]->tickAppear, 3 * 480);  // after two tiles of chord and one of rest
  EXPECT_FLOAT_EQ(level.noteData[1]->timeAppear, 1.5f);
  std::vector<int32_t> ids;
  for (const auto& n : Sounds(level, 0)) ids.push_back(n->nodeID);
  // The bass's second note (tick 480) falls under the tile before it.
  EXPECT_EQ(ids, (std::vector<int32_t>{60, 64, 1040, 1047}));
  // The playback list holds the same note objects as the tile list, in the same order.
  EXPECT_EQ(level.playbackData, level.noteData);
  EXPECT_FLOAT_EQ(level.BPM, 120);
  EXPECT_EQ(level.tickPerQuarterNote, 666);
  EXPECT_EQ(level.denominator, 2);
}

TEST_F(TilesChartTest, ADualGroupMakesTwoHeadsAndAPair) {
  const auto level = Decode(Chart(R"(["5<c1[L],e1[L]>,g1[L]"])"));
  ASSERT_EQ(level.noteData.size(), 3u);
  for (size_t i : {0u, 1u}) {
    // The heads carry 202 instead of a pitch. What they sound like is found in the sound lists, as
    // checked below.
    EXPECT_EQ(level.noteData[i]->nodeID, 202);
    EXPECT_EQ(level.noteData[i]->duetNode, 1);
    EXPECT_EQ(level.noteData[i]->tickAppear, 0);
  }
  EXPECT_EQ(level.noteData[2]->tickAppear, 480);  // the pair takes one tile
  const auto& first = Sounds(level, 0);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0]->nodeID, 60);
  EXPECT_EQ(first[1]->nodeID, 64);
  EXPECT_FLOAT_EQ(first[1]->timeAppear, 0.5f);  // the second member is heard half a second later
  const auto& pair = level.dicDuetNote->at(0);
  EXPECT_EQ(pair->note1.size(), 2u);
  ASSERT_EQ(pair->note2.size(), 1u);
  EXPECT_EQ(pair->note2[0], level.noteData[1]);
  // The call has a side effect: it returns the two lists in turn. Addresses are compared to tell
  // which list came back, and the order of these lines matters.
  EXPECT_EQ(&pair->GetSuiableSoundPlay(), &pair->note1);
  EXPECT_EQ(&pair->GetSuiableSoundPlay(), &pair->note2);
  StepSeconds(3.5);
  EXPECT_EQ(&pair->GetSuiableSoundPlay(), &pair->note1);  // a pause starts over
}

TEST_F(TilesChartTest, AContinuousTokenSpreadsItsSoundsOverTheTile) {
  const auto level = Decode(Chart(R"(["c1~e1~g1[L],c2[L]"])"));
  ASSERT_EQ(level.noteData.size(), 2u);
  const auto& sounds = Sounds(level, 0);
  ASSERT_EQ(sounds.size(), 4u);  // three sounds and a silent fourth slot
  const int32_t ids[] = {60, 64, 67, 200};
  for (size_t s = 0; s < 4; ++s) {
    EXPECT_EQ(sounds[s]->nodeID, ids[s]);
    // One tile is divided evenly over the four slots, 480 / 4 = 120 ticks and 0.5 / 4 = 0.125
    // seconds each. The fourth slot has 200 in place of a pitch.
    EXPECT_EQ(sounds[s]->tickAppear, static_cast<int32_t>(120 * s));
    EXPECT_FLOAT_EQ(sounds[s]->timeAppear, 0.125f * s);
    EXPECT_FLOAT_EQ(sounds[s]->duration, 0.125f);
  }
}

TEST_F(TilesChartTest, ShortBaseBeatsDoubleEveryLength) {
  // Written out in full because Chart fixes baseBeats at 0.5. Without the doubling, e1 would start
  // after two tiles, at tick 960, and not at 1920.
  const auto level = Decode(R"({"baseBpm":100,"musics":[{"baseBeats":0.25,"scores":["c1[L],U,e1[L]"]}]})");
  ASSERT_EQ(level.noteData.size(), 2u);
  EXPECT_EQ(level.noteData[1]->tickAppear, 4 * 480);
}

TEST_F(TilesChartTest, GapClosingMovesTilesAfterALongSilenceEarlier) {
  const std::string chart = Chart(R"(["c1[L],R,e1[L]"])");
  const auto kept = Decode(chart, 2);
  ASSERT_EQ(kept.noteData.size(), 2u);
  // The first tile and the eight tiles of R make nine, and 9 * 0.5 is 4.5 seconds.
  EXPECT_FLOAT_EQ(kept.noteData[1]->timeAppear, 4.5f);
  const auto closed = Decode(chart, 1);
  ASSERT_EQ(closed.noteData.size(), 2u);
  // 4500 ms start - 0 - 500 ms of the first tile = a 4000 ms gap taken out.
  EXPECT_FLOAT_EQ(closed.noteData[1]->timeAppear, 0.5f);
  // At 960 ticks per second the 4000 ms are 3840 ticks, and 4320 - 3840 leaves 480. The tick has
  // to move together with the time, or the two would disagree about where the tile lies.
  EXPECT_EQ(closed.noteData[1]->tickAppear, 9 * 480 - 4000 * 960 / 1000);
}

TEST_F(TilesChartTest, ThePackedChartsConvertAndBadChartsAreRefused) {
  for (const char* file : {"json/Minuet in G", "json/Swan Lake"}) {
    const auto text = platform::Resources::LoadText(file);
    ASSERT_TRUE(text) << file;
    const auto level = Decode(*text, 1);
    EXPECT_GT(level.noteData.size(), 30u) << file;  // one tile per token that sounds
    for (size_t i = 0; i < level.noteData.size(); ++i) EXPECT_FALSE(Sounds(level, i).empty()) << file << " " << i;
    // Equal ticks are allowed, since the two heads of a dual group start together. Type 1 was used
    // above, so this also shows that closing gaps does not put tiles out of order.
    for (size_t i = 1; i < level.noteData.size(); ++i)
      EXPECT_LE(level.noteData[i - 1]->tickAppear, level.noteData[i]->tickAppear) << file;
  }
  // In turn these have the wrong root type, text in place of a number, no music at all, and no
  // JSON. The song pointer is null, so the refusal has to come without using it.
  for (const char* bad : {"[1,2]", "{\"baseBpm\":\"fast\"}", "{\"musics\":[]}", "not json"}) {
    std::string error;
    EXPECT_FALSE(TilesChartDecoder::Decode(nullptr, bad, 1, "json/bad", error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  std::string error;
  // The text is valid JSON syntax, but 1e999 is far beyond the largest double (about 1.8e308), so
  // it needs a check of its own and has its own message.
  EXPECT_FALSE(TilesChartDecoder::Decode(nullptr, R"({"baseBpm":1e999})", 1, "json/bad", error));
  EXPECT_NE(error.find("a number out of range"), std::string::npos) << error;
}

}  // namespace
}  // namespace tilefall
