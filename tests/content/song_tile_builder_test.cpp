// The tile builder: tile lengths, dual and big tiles, the sound windows and the
// routine that spreads a song over frames.
#include "content/song_tile_builder.h"

#include <gtest/gtest.h>

#include "content/song_loader.h"
#include "platform/debug.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

// One tile is 480 ticks, and at 0.001 seconds per tick it lasts 0.48 seconds.
constexpr int32_t kTicksPerTile = 480;
constexpr float kSecondsPerTick = 0.001f;

// Seconds are derived from ticks, so both always agree. Note(960, 480) appears at 0.96 seconds and
// lasts 0.48.
NoteRef Note(int32_t tick, int32_t durationInTick, int32_t nodeId = 60) {
  return std::make_shared<NoteData>(tick * kSecondsPerTick, nodeId, durationInTick * kSecondsPerTick, durationInTick,
                                    tick, 0, 1.0f);
}

// dicNotePlay stays unset, so the builder picks sounds from the playback list by time window. A
// test that wants chart behaviour has to add the map itself.
std::shared_ptr<LevelDataModel> Level(NoteList notes, NoteList playback = {}) {
  auto level = std::make_shared<LevelDataModel>();
  level->songData = std::make_shared<SongDataModel>();
  level->songData->storeID = "test";
  level->songData->ticksPerTile = kTicksPerTile;
  level->noteData = std::move(notes);
  level->playbackData = std::move(playback);
  return level;
}

// For input that should build: an error text is recorded as a failure, and a missing result
// becomes an empty list, so callers can check the size without testing for null.
std::vector<TileData> Build(const std::shared_ptr<LevelDataModel>& level) {
  std::string error;
  const auto tiles = SongLoader::BuildTiles(level, error);
  EXPECT_EQ(error, "");
  return tiles ? *tiles : std::vector<TileData>{};
}

TEST(SongTileBuilderTest, TheTileLengthRule) {
  struct Case {
    int32_t ticks;
    bool kept;
    TileType type;
    int32_t score;
  };
  // min = floor(0.875 * 480) = 420, max = ceil(1.125 * 480) = 540; halves go to the even score.
  const std::vector<Case> cases = {
      {480, true, TileType::Normal, 1},   {420, true, TileType::Normal, 1},   {540, true, TileType::Normal, 1},
      {419, false, TileType::Normal, 0},  {541, true, TileType::LongNote, 1}, {1200, true, TileType::LongNote, 2},
      {1680, true, TileType::LongNote, 4}, {1440, true, TileType::LongNote, 3},
  };
  for (const auto& c : cases) {
    const auto tiles = Build(Level({Note(0, c.ticks)}));
    // A note that is too short gives an empty list and no error, so the loop has to move on before
    // it indexes the first tile.
    ASSERT_EQ(tiles.size(), c.kept ? 1u : 0u) << c.ticks;
    if (!c.kept) continue;
    EXPECT_EQ(tiles[0].type, c.type) << c.ticks;
    EXPECT_EQ(tiles[0].score, c.score) << c.ticks;
    EXPECT_EQ(tiles[0].durationInTicks, c.ticks);
    EXPECT_FLOAT_EQ(tiles[0].duration, c.ticks * kSecondsPerTick);
    EXPECT_EQ(tiles[0].subType, TileType::Normal);
  }
}

TEST(SongTileBuilderTest, TwoNotesTogetherAreDualHalvesAndThreeOneBigTile) {
  // Sounds every 120 ticks; the tiles take those in their windows.
  NoteList playback;
  // The sounds use node 70 and run on to tick 4680, far past the last tile, so a window that is
  // too wide would show up as extra notes.
  for (int32_t tick = 0; tick < 4800; tick += 120) playback.push_back(Note(tick, 120, 70));
  // Eight notes in five groups give six tiles: the pair at 960 makes two, the three notes at 1440
  // merge into one, and the others make one each.
  const auto tiles = Build(Level({Note(0, 480), Note(480, 480), Note(960, 480), Note(960, 480, 62),
                                  Note(1440, 480), Note(1440, 480, 64), Note(1440, 480, 67), Note(1920, 480)},
                                 playback));
  ASSERT_EQ(tiles.size(), 6u);
  EXPECT_EQ(tiles[0].subType, TileType::Normal);
  EXPECT_EQ(tiles[0].notes.size(), 4u);  // [0, 480): 0, 120, 240, 360

  // The pair at 960 (note indices 2 and 3): [960, 1200) and [1200, 1440), the second half delayed.
  for (int i : {2, 3}) {
    EXPECT_EQ(tiles[i].subType, TileType::Dual);
    EXPECT_EQ(tiles[i].startTimeInTicks, 960);
    EXPECT_EQ(tiles[i].type, TileType::Normal);
  }
  // The 480 ticks up to the next group are split into halves of 240, and with a sound every 120
  // ticks each half gets two: 960 and 1080 here, 1200 and 1320 for the second.
  ASSERT_EQ(tiles[2].notes.size(), 2u);
  EXPECT_EQ(tiles[2].notes[0]->tickAppear, 960);
  EXPECT_EQ(tiles[2].soundDelay, 0);
  ASSERT_EQ(tiles[3].notes.size(), 2u);
  EXPECT_EQ(tiles[3].notes[0]->tickAppear, 1200);
  // The second half starts 240 ticks after the tile, and 240 * 0.001 is 0.24 seconds. The tile
  // itself still starts at 960, so the delay is what keeps its sounds in time.
  EXPECT_FLOAT_EQ(tiles[3].soundDelay, 0.24f);

  // Three notes at 1440: one Big tile sounding up to the next group.
  EXPECT_EQ(tiles[4].subType, TileType::Big);
  EXPECT_EQ(tiles[4].startTimeInTicks, 1440);
  // The window [1440, 1920) holds 1440, 1560, 1680 and 1800.
  EXPECT_EQ(tiles[4].notes.size(), 4u);
  // The last group sounds for its own length.
  EXPECT_EQ(tiles[5].startTimeInTicks, 1920);
  // No group follows to close the window, so the 480 ticks of the note do: 1920, 2040, 2160 and
  // 2280.
  EXPECT_EQ(tiles[5].notes.size(), 4u);
}

TEST(SongTileBuilderTest, NoBigTileAmongTheFirstTwoAndNoTileForFourNotes) {
  // The groups have three, one, four and one notes. The first and third vanish whole rather than
  // shrinking to a smaller tile, so the single notes at 480 and 1440 are all that is left.
  const auto tiles = Build(Level({Note(0, 480), Note(0, 480, 64), Note(0, 480, 67), Note(480, 480),
                                  Note(960, 480), Note(960, 480, 62), Note(960, 480, 64), Note(960, 480, 65),
                                  Note(1440, 480)}));
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(tiles[0].startTimeInTicks, 480);
  EXPECT_EQ(tiles[1].startTimeInTicks, 1440);
}

TEST(SongTileBuilderTest, SoundListsOfTilesChartsAndTheirLengths) {
  auto level = Level({Note(0, 300), Note(500, 600), Note(1200, 1600), Note(3000, 50)});
  // With this map present another length rule applies: 300 ticks would fall below the minimum of
  // 420 for MIDI songs, yet it is kept here as a normal tile. The map is keyed by the note object,
  // so the entry has to use the level's own note.
  level->dicNotePlay = std::make_shared<NotePlayMap>();
  const NoteList sounds = {Note(0, 300, 72), Note(0, 300, 76)};
  (*level->dicNotePlay)[level->noteData[0]] = sounds;
  const auto tiles = Build(level);
  ASSERT_EQ(tiles.size(), 3u);  // 50 ticks is below 100
  EXPECT_EQ(tiles[0].type, TileType::Normal);
  // The lists hold pointers, so equality means that the tile got the very sound objects from the
  // map.
  EXPECT_EQ(tiles[0].notes, sounds);
  EXPECT_EQ(tiles[1].type, TileType::LongNote);
  EXPECT_EQ(tiles[1].score, 1);  // 600 / 500
  EXPECT_EQ(tiles[2].score, 3);  // 1600 / 500
  // A note without an entry in the map gets no sounds and causes no error.
  EXPECT_TRUE(tiles[1].notes.empty());
}

TEST(SongTileBuilderTest, ConcurrentSoundsByTick) {
  NoteList playback = {Note(100, 10), Note(200, 10), Note(200, 10), Note(250, 10), Note(300, 10)};
  // The start tick is included and the end tick is not. The result is the index at which the next
  // search can go on, or -1 once the list is used up, so a caller can walk the playback list once
  // instead of starting over for every tile.
  struct Case {
    int32_t from, to, start;
    size_t added;
    int32_t result;
  };
  const std::vector<Case> cases = {
      {200, 300, 0, 3, 4},  // 100 skipped, 200 twice and 250 added, 300 ends the search
      {200, 200, 0, 2, 3},  // notes exactly at the start count even for an empty window
      {200, 400, 0, 4, -1}, // the end of the list
      {200, 300, 5, 0, -1}, // starting past the end
      {100, 300, 3, 1, 4},  // the search starts at the given index
  };
  for (const auto& c : cases) {
    TileData tile;
    EXPECT_EQ(SongLoader::AddConcurrentMidiDataByTick(tile, playback, c.from, c.to, c.start), c.result);
    EXPECT_EQ(tile.notes.size(), c.added);
  }
  platform::LogCapture log;
  TileData tile;
  // An empty list gives 0 and not -1, so it can be told apart from a search that reached the end.
  EXPECT_EQ(SongLoader::AddConcurrentMidiDataByTick(tile, {}, 0, 10, 0), 0);
  EXPECT_TRUE(log.Contains("playbackData null super error"));
}

class SongParseRoutineTest : public testing::WorldTest {};

TEST_F(SongParseRoutineTest, PausesAFrameEveryTenthGroupAndOnceBeforeCompleting) {
  NoteList notes;
  for (int32_t i = 0; i < 25; ++i) notes.push_back(Note(i * 480, 480));
  std::vector<float> progress;
  // Stays at -1 if the completion callback never runs, which no frame number can match.
  int completedAtFrame = -1;
  size_t tileCount = 0;
  int frame = 0;
  platform::LogCapture log;
  SongLoader::Instance().Parse(
      Level(notes), [&](float p) { progress.push_back(p); },
      [&](std::shared_ptr<LevelDataModel>, SongLoader::Tiles tiles) {
        completedAtFrame = frame;
        tileCount = tiles->size();
      },
      {}, false);
  // The loop counts in the variable that the callback captured, so the callback records the frame
  // it runs in. Five frames are stepped although three are expected, so that a late completion
  // shows its real frame number.
  for (frame = 1; frame <= 5; ++frame) StepFrames(1);
  EXPECT_EQ(progress, (std::vector<float>{10.0f / 25, 20.0f / 25}));
  // There are three pauses, after groups 10 and 20 and before completing, and each one costs a
  // frame.
  EXPECT_EQ(completedAtFrame, 3);
  EXPECT_EQ(tileCount, 25u);
  // Without sounds the missing playback track is logged once, not once per tile.
  int lines = 0;
  for (const auto& line : log.Lines()) lines += line.text == "playbackData null super error";
  EXPECT_EQ(lines, 1);
}

TEST_F(SongParseRoutineTest, ASongWithoutTileLengthReachesTheErrorCallback) {
  auto level = Level({Note(0, 480)});
  level->songData->ticksPerTile = 0;
  std::string error;
  // No frame is stepped afterwards, so the error has to arrive during the call to Parse. Reaching
  // the completion callback fails the test at once.
  SongLoader::Instance().Parse(level, {}, [](auto, auto) { FAIL(); }, [&](const std::string& e) { error = e; }, true);
  EXPECT_EQ(error, "the song test has no tile length (ticksPerTile 0)");
}

}  // namespace
}  // namespace tilefall
