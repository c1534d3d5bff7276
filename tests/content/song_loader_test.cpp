// The song loader against a real HTTP server on 127.0.0.1: MIDI downloads, the
// tile cache and its versions, parse errors, and the whole catalogue.
#include "content/song_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "content/song_tile_data_archive.h"
#include "core/catalogue/store_data_model.h"
#include "core/catalogue/store_data_parser.h"
#include "core/config/packed_data_folder.h"
#include "platform/resources.h"
#include "core/files/file_system.h"
#include "core/game_manager.h"
#include "platform/debug.h"
#include "support/local_http_server.h"
#include "support/step_until.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

// The path is relative to the working directory. A file that can't be opened gives an empty string
// and no error here, so a wrong folder shows up only as a failed parse later.
std::string Fixture(const std::string& name) {
  std::ifstream in("tests/data/midi/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Collects what the callbacks of one Load report. They hold a reference to it, so it has to
// outlive the load.
struct Outcome {
  std::string downloadError;
  std::string parseError;
  bool downloadComplete = false;
  std::vector<float> downloadProgress;
  std::shared_ptr<LevelDataModel> level;
  SongLoader::Tiles tiles;
  // A finished download is not an end, since parsing still follows it. The load is over once there
  // are tiles or either error text is filled.
  bool ended() const { return tiles || !downloadError.empty() || !parseError.empty(); }
};

class SongLoaderTest : public testing::WorldTest {
 protected:
  // The storeID also names the cache file, so "duet" is kept as duet.nuna and two songs with one
  // storeID share a cache. An empty path leaves songURL empty, which stands for a song without a
  // MIDI address.
  std::shared_ptr<SongDataModel> Song(const std::string& storeID, const std::string& path, int32_t version = 1) {
    auto song = std::make_shared<SongDataModel>();
    song->storeID = storeID;
    song->name = storeID;
    song->songURL = path.empty() ? "" : server.Url(path);
    song->version = version;
    song->ticksPerTile = 480;
    return song;
  }
  // The returned source is known at once, while the callbacks may come frames later. Callers that
  // expect Built therefore step until o.ended() before they look at the tiles.
  TileCacheSource Load(const std::shared_ptr<SongDataModel>& song, Outcome& o) {
    return SongLoader::Instance().Load(
        song, [&o](const std::string& e) { o.downloadError = e; },
        [&o](float p) { o.downloadProgress.push_back(p); }, [&o] { o.downloadComplete = true; },
        [&o](const std::string& e) { o.parseError = e; }, {},
        [&o](std::shared_ptr<LevelDataModel> level, SongLoader::Tiles tiles) {
          o.level = std::move(level);
          o.tiles = std::move(tiles);
        });
  }
  // Frames of 0.05 s of game time while the server answers.
  void StepUntil(const std::function<bool()>& done) { testing::StepUntil(done, 0.05); }
  testing::LocalHttpServer server;
};

// Times are compared exactly, not nearly, because a cache has to give back the very values that
// were stored. Notes are compared by count only. The size assertion leaves just this function, so
// the calling test goes on after a mismatch.
void ExpectSameTiles(const std::vector<TileData>& a, const std::vector<TileData>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].type, b[i].type);
    EXPECT_EQ(a[i].subType, b[i].subType);
    EXPECT_EQ(a[i].startTimeInTicks, b[i].startTimeInTicks);
    EXPECT_EQ(a[i].startTime, b[i].startTime);
    EXPECT_EQ(a[i].durationInTicks, b[i].durationInTicks);
    EXPECT_EQ(a[i].duration, b[i].duration);
    EXPECT_EQ(a[i].score, b[i].score);
    EXPECT_EQ(a[i].soundDelay, b[i].soundDelay);
    EXPECT_EQ(a[i].notes.size(), b[i].notes.size());
  }
}

TEST_F(SongLoaderTest, AMidiSongIsDownloadedOnceAndItsCacheServesUntilTheVersionChanges) {
  server.Serve("/duet.mid", Fixture("duet-compact.mid"));
  Outcome first;
  // Built is the answer before any byte has arrived: it names the way the tiles will be made, not
  // that they are ready.
  EXPECT_EQ(Load(Song("duet", "/duet.mid"), first), TileCacheSource::Built);
  StepUntil([&] { return first.ended(); });
  ASSERT_TRUE(first.tiles) << first.downloadError << first.parseError;
  EXPECT_TRUE(first.downloadComplete);
  EXPECT_EQ(first.downloadProgress.front(), 0.0f);
  EXPECT_FALSE(first.tiles->empty());
  EXPECT_FLOAT_EQ(first.level->BPM, 100);
  EXPECT_EQ(first.level->tickPerQuarterNote, 480);
  EXPECT_EQ(first.level->denominator, 2);
  // The file is already on disk when the tiles are handed over, and the second load below depends
  // on that.
  EXPECT_TRUE(FileSystem::FileExisting("duet.nuna"));
  EXPECT_EQ(server.RequestCount("/duet.mid"), 1);

  // A new process with the same version: the cache, straight away, without a request.
  platform::Engine::ResetWorld();
  Outcome second;
  // No frames are stepped here, because a cached song calls back inside Load itself. A change that
  // put this off to a later frame would fail on the next line.
  EXPECT_EQ(Load(Song("duet", "/duet.mid"), second), TileCacheSource::Local);
  ASSERT_TRUE(second.tiles);
  EXPECT_TRUE(second.downloadComplete);
  // The completion callback comes for a cached song too, but no progress does, since nothing was
  // transferred.
  EXPECT_TRUE(second.downloadProgress.empty());
  EXPECT_EQ(second.level->BPM, first.level->BPM);
  EXPECT_EQ(second.level->tickPerQuarterNote, 480);
  EXPECT_EQ(second.level->songData->storeID, "duet");
  ExpectSameTiles(*second.tiles, *first.tiles);
  EXPECT_EQ(server.RequestCount("/duet.mid"), 1);

  // A newer catalogue version: downloaded and built again, and the cache replaced.
  Outcome third;
  // Same storeID, so the same duet.nuna, but it holds version 1 and the song asks for 2. That
  // difference alone makes the loader go back to the server.
  EXPECT_EQ(Load(Song("duet", "/duet.mid", 2), third), TileCacheSource::Built);
  StepUntil([&] { return third.ended(); });
  ASSERT_TRUE(third.tiles);
  EXPECT_EQ(server.RequestCount("/duet.mid"), 2);
  // Read from disk instead of through the loader, to show that the stored song carries version 2
  // and not only that the new tiles were delivered.
  const auto cache = FileSystem::Load<SongTileData>("duet.nuna");
  ASSERT_TRUE(cache && cache->songDataModel);
  EXPECT_EQ(cache->songDataModel->version, 2);
  ExpectSameTiles(cache->tileList, *third.tiles);
}

TEST_F(SongLoaderTest, ADamagedCacheIsLoggedAndRebuilt) {
  server.Serve("/duet.mid", Fixture("duet.mid"));
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the load opens the file.
  std::ofstream(FileSystem::SavePath("duet.nuna"), std::ios::binary) << "SongTileData but not really";
  platform::LogCapture log;
  Outcome o;
  EXPECT_EQ(Load(Song("duet", "/duet.mid"), o), TileCacheSource::Built);
  StepUntil([&] { return o.ended(); });
  ASSERT_TRUE(o.tiles) << o.parseError;
  // A damaged local cache doesn't end the search: a packed one is looked for as well, and this
  // line reports that there is none.
  EXPECT_TRUE(log.Contains("Cannot find resource: songs/duet"));
  // The damaged file was replaced by one that reads, so the next start does not have to build
  // again.
  EXPECT_TRUE(FileSystem::Load<SongTileData>("duet.nuna"));
}

TEST_F(SongLoaderTest, FilesThatDoNotReadReachTheParseErrorCallback) {
  struct Case {
    std::string body;
    std::string error;
  };
  // Each body fails at a different depth: no header, a sound file without notes, and a file cut
  // off. In the last, 22 of 110 track bytes are present in 100 bytes of file, so that track's data
  // starts at byte 78.
  const std::vector<Case> cases = {
      {"ID3 an mp3, not a MIDI file",
       "The MIDI file of song could not be read: not a Standard MIDI File (no MThd header)"},
      {Fixture("scale.mid"), "The MIDI file of song could not be read: track 1 has no notes"},
      {Fixture("duet.mid").substr(0, 100),
       "The MIDI file of song could not be read: track 1 is cut short (110 bytes announced, 22 present)"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string path = "/file" + std::to_string(i);
    server.Serve(path, cases[i].body);
    platform::LogCapture log;
    Outcome o;
    Load(Song("song", path), o);
    StepUntil([&] { return o.ended(); });
    // The transfer itself succeeded, so the failure has to arrive as a parse error and not as a
    // download error.
    EXPECT_TRUE(o.downloadComplete);
    EXPECT_EQ(o.parseError, cases[i].error);
    EXPECT_TRUE(log.Contains(cases[i].error));
    EXPECT_FALSE(o.tiles);
    // All the cases share the storeID "song". If a failed parse left a cache behind, the next case
    // would be served from it and never reach its own body.
    EXPECT_FALSE(FileSystem::FileExisting("song.nuna"));
  }
}

TEST_F(SongLoaderTest, DownloadErrorsAndTilesChartsThatDoNotMap) {
  // The error response has a body too. It must not be handed to the MIDI reader, which is why
  // parseError has to stay empty below.
  server.Serve("/missing", "not here", 404);
  Outcome failed;
  Load(Song("gone", "/missing"), failed);
  StepUntil([&] { return failed.ended(); });
  EXPECT_FALSE(failed.downloadError.empty());
  EXPECT_TRUE(failed.parseError.empty());

  Outcome noAddress;
  Load(Song("silent", ""), noAddress);
  // Checked without stepping a frame: with neither an address nor a cache there is nothing to wait
  // for, and the error comes inside Load.
  EXPECT_EQ(noAddress.downloadError, "The song silent has no MIDI address and no tile cache");

  auto chart = Song("nochart", "");
  // A value above 0 takes the song off the MIDI path and onto a packed tiles chart. The chart is
  // looked up under json/ by the song's name, while the message calls the song by its storeID.
  chart->isZuzevUveza = 1;
  chart->name = "No Such Chart";
  Outcome unmapped;
  Load(chart, unmapped);
  // Nothing is downloaded for a chart, yet completion is still reported before the parse fails.
  EXPECT_TRUE(unmapped.downloadComplete);
  EXPECT_EQ(unmapped.parseError,
            "The tiles chart of nochart could not be read: Cannot find resource: json/No Such Chart");
}

// A song whose only source is its tile cache names that cache when it is there
// but damaged (cut, or over the bound for tile caches), not "no tile cache".
TEST_F(SongLoaderTest, ADamagedTileCacheIsReportedAsDamagedNotMissing) {
  const std::string path = FileSystem::SavePath("silent" + std::string(SongLoader::kTileCacheExtension));
  struct Case {
    std::string bytes;
    const char* why;
  };
  // 16 << 20 is 16777216, so the second body is 16777217 bytes long, one more than 16 MiB, and is
  // refused for its size.
  for (const Case& c : {Case{"\x0c\0\0\0\0\0\0\0SongTileD", "is damaged ("},
                        Case{std::string((16 << 20) + 1, '\0'), "is damaged (over the bound for tile caches)"}}) {
    ASSERT_TRUE(FileUtilities::SaveFile(std::string_view(c.bytes), path, true));
    Outcome o;
    Load(Song("silent", ""), o);
    // Only the start of the message is compared, because the first case leaves the reason inside
    // the brackets open.
    EXPECT_EQ(o.downloadError.rfind("The song silent has no MIDI address and its tile cache " + path + " " + c.why, 0),
              0u)
        << o.downloadError;
  }
}

TEST_F(SongLoaderTest, APackedTilesChartBecomesTilesWithSoundsAndIsNotCached) {
  auto song = Song("minuet", "");
  // The name finds the chart and the storeID would name the cache file, so the two differ here on
  // purpose for the check at the end.
  song->name = "Minuet in G";
  song->isZuzevUveza = 1;
  song->ticksPerTile = 240;
  Outcome o;
  Load(song, o);
  StepUntil([&] { return o.ended(); });
  ASSERT_TRUE(o.tiles) << o.parseError;
  EXPECT_FALSE(o.tiles->empty());
  EXPECT_TRUE(o.level->dicNotePlay);
  size_t withSounds = 0;
  // Each comparison adds 0 or 1, which counts the tiles that have at least one note.
  for (const auto& tile : *o.tiles) withSounds += !tile.notes.empty();
  // The division rounds down: of 7 tiles at least 4 need sounds, since 7 / 2 is 3.
  EXPECT_GT(withSounds, o.tiles->size() / 2);
  EXPECT_FALSE(FileSystem::FileExisting("minuet.nuna"));
}

TEST_F(SongLoaderTest, PreparingTheCatalogueGoesOnAfterASongThatFails) {
  server.Serve("/duet.mid", Fixture("duet.mid"));
  server.Serve("/broken.mid", "garbage");
  auto store = std::make_shared<StoreDataModel>();
  // The song that fails stands first, so the later results can exist only if the run went on past
  // it.
  store->listAllSongs = {Song("broken", "/broken.mid"), Song("duet", "/duet.mid"), Song("silent", "")};
  // DownloadAndParseSongs is given no list of songs. The store has to be set before the call.
  GameManager::Instance().SetStoreData(store);

  std::vector<SongLoader::SongPrepared> results;
  bool allDone = false;
  SongLoader::Instance().DownloadAndParseSongs([&](const auto& r) { results.push_back(r); },
                                               [&] { allDone = true; });
  // Asked before any frame has run: the flag is up as soon as the call returns, and it is down
  // again once the final callback has come.
  EXPECT_TRUE(SongLoader::Instance().IsPreparingSongs());
  StepUntil([&] { return allDone; });
  // Every song gets exactly one report, failed or not, and the reports follow the order of
  // listAllSongs.
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].storeID, "broken");
  EXPECT_NE(results[0].error.find("could not be read"), std::string::npos);
  EXPECT_EQ(results[1].storeID, "duet");
  EXPECT_EQ(results[1].error, "");
  EXPECT_EQ(results[1].cache, TileCacheSource::Built);
  EXPECT_GT(results[1].tiles, 0u);
  EXPECT_EQ(results[2].error, "The song silent has no MIDI address and no tile cache");
  EXPECT_FALSE(SongLoader::Instance().IsPreparingSongs());

  // The second pass finds duet.nuna from the first. The request count stays at 1 although the
  // whole catalogue was gone through again.
  results.clear();
  allDone = false;
  SongLoader::Instance().DownloadAndParseSongs([&](const auto& r) { results.push_back(r); },
                                               [&] { allDone = true; });
  StepUntil([&] { return allDone; });
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[1].cache, TileCacheSource::Local);
  EXPECT_EQ(server.RequestCount("/duet.mid"), 1);
}

// The content pipeline packs a tile cache for every song that takes the MIDI
// path, so a packed install never needs a MIDI download.
TEST_F(SongLoaderTest, EveryMidiSongOfThePackedCatalogueHasItsPackedCache) {
  const auto text = platform::Resources::LoadText(std::string(kBuiltinDataFolder) + "MusData.csv");
  ASSERT_TRUE(text);
  const auto store = TryParseStoreData(*text).storeData;
  ASSERT_TRUE(store);
  int midiSongs = 0;
  for (const auto& song : store->listAllSongs) {
    // These songs take their tiles from a packed chart, so they have no MIDI cache to look for.
    if (song->isZuzevUveza > 0) continue;
    ++midiSongs;
    Outcome o;
    // No server content and no frames are needed: a packed cache is delivered inside Load.
    EXPECT_EQ(Load(song, o), TileCacheSource::Packed) << song->storeID;
    ASSERT_TRUE(o.tiles) << song->storeID;
    EXPECT_GT(o.tiles->size(), 10u) << song->storeID;
    // Compares pointers: the level must refer to the catalogue's own song object, not to the copy
    // that was read from the cache.
    EXPECT_EQ(o.level->songData, song);
  }
  // Without a lower bound the test would pass on a catalogue in which no song reached the checks
  // above.
  EXPECT_GE(midiSongs, 10);
}

TEST(SongTileDataArchiveTest, NotesSharedBetweenTilesStaySharedAndTheSongIsKept) {
  SongTileData data;
  data.songDataModel = std::make_shared<SongDataModel>();
  data.songDataModel->storeID = "twinkle";
  data.songDataModel->version = 7;
  data.songDataModel->speedPerStar = std::vector<float>{1.0f, 1.25f};
  // One note object goes into both tiles. Its fifth argument, 240, is the one read back as
  // tickAppear.
  auto shared = std::make_shared<NoteData>(0.5f, 60, 0.25f, 120, 240, 3, 0.75f);
  data.tileList.resize(2);
  data.tileList[0].notes = {shared};
  data.tileList[1].notes = {shared, std::make_shared<NoteData>()};
  data.tileList[1].type = TileType::LongNote;
  data.tileList[1].subType = TileType::Dual;
  data.tileList[1].score = 3;
  data.BPM = 96.5f;
  data.tickPerQuarterNote = 480;
  data.denominator = 3;

  std::ostringstream out(std::ios::binary);
  {
    cereal::BinaryOutputArchive archive(out);
    // The type name goes in ahead of the data. These two items, in this order, are what
    // Deserialize is given to read.
    archive(platform::TypeName<SongTileData>(), data);
  }
  const std::string text = out.str();
  const Bytes bytes(text.begin(), text.end());
  std::string error;
  const auto back = FileSystem::Deserialize<SongTileData>(bytes, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back->songDataModel, *data.songDataModel);
  ASSERT_EQ(back->tileList.size(), 2u);
  // Compares pointers, not values: two equal notes loaded as separate objects would fail here.
  EXPECT_EQ(back->tileList[0].notes[0], back->tileList[1].notes[0]);
  EXPECT_EQ(back->tileList[0].notes[0]->tickAppear, 240);
  EXPECT_EQ(back->tileList[0].notes[0]->volume, 0.75f);
  EXPECT_EQ(back->tileList[1].type, TileType::LongNote);
  EXPECT_EQ(back->tileList[1].subType, TileType::Dual);
  EXPECT_EQ(back->tileList[1].score, 3);
  EXPECT_EQ(back->BPM, 96.5f);
  EXPECT_EQ(back->denominator, 3);
  // It was never set on the way in, and it has to come back unset instead of as an empty object.
  EXPECT_FALSE(back->dicNotePlay);

  // Every cut of the bytes is refused with an error, never read half.
  for (size_t size = 0; size < bytes.size(); size += 7) {
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
    std::string cutError;
    EXPECT_FALSE(FileSystem::Deserialize<SongTileData>(cut, cutError));
  }
}

}  // namespace
}  // namespace tilefall
