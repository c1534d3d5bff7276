// The song loader on a long song: a MIDI file of 10,000 tile notes (track 1) and
// 10,000 sounds (track 0) read and made into tiles, the builder's frames run back
// to back (the one-frame pauses left out); and the tile cache of that song loaded
// from the packed resource, the way a packed install finds it. Targets: 20 ms and
// 2 ms of CPU.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "content/song_loader.h"
#include "content/song_tile_data_archive.h"
#include "core/files/file_system.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/engine.h"

namespace {

using tilefall::SongDataModel;
using tilefall::SongLoader;

constexpr int kNotes = 10000;
// Used both to lay out the notes and as the song's ticksPerTile, so a short note with its gap
// spans one tile and a long one three.
constexpr int kTicksPerTile = 240;

// Writes seven bits per byte, highest group first, with the top bit set on all but the last byte.
// The groups come out lowest first, so they are buffered and written backwards: 710 splits into 70
// and 5 and is written as 0x85 0x46. Zero still yields one byte, as the loop tests at its end. The
// buffer holds 28 bits, so value must stay below 2^28.
void AppendVariableLength(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t bytes[4];
  int count = 0;
  do {
    bytes[count++] = value & 0x7F;
    value >>= 7;
  } while (value);
  while (count-- > 0) out.push_back(bytes[count] | (count ? 0x80 : 0));
}

// The length field, high byte first, is taken from events here, so the track must be complete, its
// end event included, before it is passed in.
void AppendTrack(std::vector<uint8_t>& file, const std::vector<uint8_t>& events) {
  const auto n = static_cast<uint32_t>(events.size());
  file.insert(file.end(), {'M', 'T', 'r', 'k', uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)});
  file.insert(file.end(), events.begin(), events.end());
}

// One note every tile length (every seventh a long one of three), with running status.
std::vector<uint8_t> NotesTrack(int channel, int baseNote, bool withTempo) {
  std::vector<uint8_t> events;
  if (withTempo) events.insert(events.end(), {0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0, 0xFF, 0x58, 4, 4, 2, 24, 8});
  events.push_back(0);
  // The one status byte for the notes below: they all rely on it, so no other kind of event may
  // come between them.
  events.push_back(static_cast<uint8_t>(0x90 | channel));
  uint32_t gap = 0;
  for (int i = 0; i < kNotes; ++i) {
    const uint32_t length = (i % 7 == 6) ? 3 * kTicksPerTile : kTicksPerTile;
    const auto note = static_cast<uint8_t>(baseNote + i % 12);
    if (i > 0) AppendVariableLength(events, gap);
    events.insert(events.end(), {note, 90});
    // The release comes 10 ticks early and the next note waits those 10, which keeps the starts on
    // the tile grid: 230 + 10 = 240 for a short note, 710 + 10 = 720 for a long one.
    AppendVariableLength(events, length - 10);
    // Velocity 0 ends the note, so no separate note-off status is needed.
    events.insert(events.end(), {note, 0});
    gap = 10;
  }
  events.insert(events.end(), {0, 0xFF, 0x2F, 0});
  return events;
}

std::vector<uint8_t> LongSong() {
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
  // The order sets the track index: the sounds go in first, as track 0 on channel 1, and carry the
  // tempo; the tile notes follow as track 1 on channel 0.
  AppendTrack(file, NotesTrack(1, 48, true));
  AppendTrack(file, NotesTrack(0, 60, false));
  return file;
}

std::shared_ptr<SongDataModel> BenchSong() {
  auto song = std::make_shared<SongDataModel>();
  song->storeID = "bench";
  song->version = 1;
  song->ticksPerTile = kTicksPerTile;
  return song;
}

void BM_ParseMidiAndBuildTiles(benchmark::State& state) {
  tilefall::Debug::SetConsoleEnabled(false);
  const auto midi = LongSong();
  const auto song = BenchSong();
  size_t tiles = 0;
  for (auto _ : state) {
    std::string error;
    auto level = SongLoader::LevelFromMidi(song, midi, error);
    auto built = SongLoader::BuildTiles(level, error);
    tiles = built ? built->size() : 0;
    benchmark::DoNotOptimize(built);
  }
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["midiBytes"] = static_cast<double>(midi.size());
}
BENCHMARK(BM_ParseMidiAndBuildTiles)->Unit(benchmark::kMillisecond);

void BM_LoadPackedTileCache(benchmark::State& state) {
  tilefall::Debug::SetConsoleEnabled(false);
  const auto song = BenchSong();
  std::string error;
  auto level = SongLoader::LevelFromMidi(song, LongSong(), error);
  auto tiles = SongLoader::BuildTiles(level, error);
  std::string bytes;
  tilefall::FileSystem::Serialize(SongLoader::TileCacheOf(*level, *tiles), bytes, error);

  const auto assets = std::filesystem::temp_directory_path() / "tilefall-bench-assets";
  std::filesystem::create_directories(assets / "songs");
  // The file name matches the storeID set in BenchSong. The temporary stream closes at the end of
  // this statement, so the file is written out before the first lookup.
  std::ofstream(assets / "songs" / "bench", std::ios::binary) << bytes;
  tilefall::platform::Application::SetAssetsPath(assets.string());

  size_t loaded = 0;
  for (auto _ : state) {
    tilefall::TileCacheSource source;
    auto cache = SongLoader::FindCachedLevel(*song, source);
    loaded = cache ? cache->tileList.size() : 0;
    benchmark::DoNotOptimize(cache);
  }
  state.counters["tiles"] = static_cast<double>(loaded);
  state.counters["cacheBytes"] = static_cast<double>(bytes.size());
  std::filesystem::remove_all(assets);
}
BENCHMARK(BM_LoadPackedTileCache)->Unit(benchmark::kMillisecond);

}  // namespace
