#pragma once
// Turns a catalogue song into a level and its tiles. A song comes as a MIDI file
// downloaded from its `songURL` (track 1 the tile notes, track 0 the sounds) or
// as a tiles chart packed with the application (songs with `isZuzevUveza` > 0).
// A MIDI song's tiles are cached as "<storeID>.nuna" in the data directory, and
// may also be packed as the resource "songs/<storeID>"; a cache serves while its
// song's version is the catalogue's. Tiles are built by a routine on the loader's
// object, ten note groups per frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/level_data_model.h"
#include "content/song_tile_builder.h"
#include "content/song_tile_data.h"
#include "content/tile_data.h"
#include "platform/routine.h"
#include "platform/singleton.h"

namespace tilefall {

struct MidiData;

// Where a song's tiles came from.
enum class TileCacheSource { Packed, Local, Built };

class SongLoader : public platform::SingletonMono<SongLoader> {
 public:
  static constexpr float tickTolerance = 0.125f;
  static constexpr int32_t NoteTrack = 1;      // MIDI track of the tile notes
  static constexpr int32_t PlaybackTrack = 0;  // MIDI track of the sounds
  static constexpr double kDownloadTimeout = 15;
  static constexpr const char* kTileCacheExtension = ".nuna";
  static constexpr const char* kPackedCacheFolder = "songs/";

  using Tiles = std::shared_ptr<std::vector<TileData>>;
  using ErrorCallback = std::function<void(const std::string& message)>;
  using ProgressCallback = std::function<void(float fraction)>;
  using DownloadCompleteCallback = std::function<void()>;
  using ParseCompleteCallback = std::function<void(std::shared_ptr<LevelDataModel> level, Tiles tiles)>;

  // One song's outcome in DownloadAndParseSongs: tiles and where they came from,
  // or the error that stopped it.
  struct SongPrepared {
    std::string storeID;
    size_t tiles = 0;
    TileCacheSource cache = TileCacheSource::Built;
    std::string error;  // empty on success
  };
  using SongPreparedCallback = std::function<void(const SongPrepared& result)>;

  // Loads every song of the catalogue, one after another; a song that fails is
  // reported and the next one follows. `onSong` and `onAllDone` may be empty.
  void DownloadAndParseSongs(SongPreparedCallback onSong = {}, std::function<void()> onAllDone = {});
  bool IsPreparingSongs() const { return preparing_; }

  // A cached level of the song's version (packed first, then the data directory)
  // goes straight to OnParseComplete; otherwise the tiles are built from the MIDI
  // file or the tiles chart. Every callback may be empty. Returns where the tiles
  // come from (Built: a download or build has started).
  TileCacheSource Load(const std::shared_ptr<SongDataModel>& song, ErrorCallback OnDownloadError,
                       ProgressCallback OnDownloadProgress, DownloadCompleteCallback OnDownloadComplete,
                       ErrorCallback OnParseError, ProgressCallback OnParseProgress,
                       ParseCompleteCallback OnParseComplete);

  // MIDI path: the cached download of `songURL`, then the tiles, cached.
  void DownloadAndParse(const std::shared_ptr<SongDataModel>& song, ErrorCallback onDownloadError,
                        ErrorCallback onParseError, ProgressCallback onDownloadProgress,
                        ProgressCallback onParseProgress, DownloadCompleteCallback onDownloadComplete,
                        ParseCompleteCallback onParseComplete);

  // Tiles-chart path: the packed chart "json/<name>" decoded, then the tiles, not cached.
  void ZorvDecodeData(const std::shared_ptr<SongDataModel>& song, ErrorCallback onParseError,
                      ProgressCallback onParseProgress, ParseCompleteCallback onParseComplete);
  static std::string FixString(const std::string& score);

  // Starts the tile builder on the loader's object: a pause of one frame after
  // every tenth note group (then `onProgress`), one more before `onComplete`.
  // With `cachingEnabled` the tiles are saved as "<storeID>.nuna" first.
  platform::RoutineHandle Parse(std::shared_ptr<LevelDataModel> levelData, ProgressCallback onProgress,
                                ParseCompleteCallback onComplete, ErrorCallback onError, bool cachingEnabled);

  static int32_t AddConcurrentMidiDataByTick(TileData& tile, const NoteList& playbackData, int32_t tickAppear,
                                             int32_t tickEnd, int32_t startSearchIndex) {
    return SongTileBuilder::AddConcurrentMidiDataByTick(tile, playbackData, tickAppear, tickEnd, startSearchIndex);
  }

  // The level of a MIDI file: tempo, denominator and ticks per quarter note from
  // the file, the tile notes from track 1 and the sounds from track 0. Absent with
  // `error` set when the bytes do not read or track 1 has no notes.
  static std::shared_ptr<LevelDataModel> LevelFromMidi(const std::shared_ptr<SongDataModel>& song,
                                                       const std::vector<uint8_t>& midiBytes, std::string& error);
  // Builds every tile at once (no frames): for the content tools.
  static Tiles BuildTiles(const std::shared_ptr<LevelDataModel>& levelData, std::string& error);
  // The cache record of a built level.
  static SongTileData TileCacheOf(const LevelDataModel& levelData, const std::vector<TileData>& tiles);
  // The cached level of the song's version, packed or in the data directory; null
  // when none. `damaged` (when given) names a cache that is there but damaged, and why.
  static std::shared_ptr<SongTileData> FindCachedLevel(const SongDataModel& song, TileCacheSource& source,
                                                       std::string* damaged = nullptr);
  static std::string TileCacheFileName(const SongDataModel& song) { return song.storeID + kTileCacheExtension; }
  static std::string PackedCacheName(const SongDataModel& song) { return kPackedCacheFolder + song.storeID; }

 private:
  platform::Routine ParseRoutine(std::shared_ptr<LevelDataModel> levelData, ProgressCallback onProgress,
                                 ParseCompleteCallback onComplete, ErrorCallback onError, bool cachingEnabled);
  platform::Routine PrepareSongs(std::vector<std::shared_ptr<SongDataModel>> songs, SongPreparedCallback onSong,
                                 std::function<void()> onAllDone);

  bool preparing_ = false;
};

}  // namespace tilefall
