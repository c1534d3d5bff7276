/*
 * Gets a song's tiles from the cheapest source that still fits the catalogue: a stored tile cache
 * first, then a fresh build from a downloaded MIDI file or a packed tiles chart. Both build paths
 * fill a level and hand it to one routine, which builds the tiles over several frames. Results and
 * errors travel through callbacks; a cached song finishes inside the call, a built one some frames
 * later. Preparing the whole catalogue runs the same loading song by song and waits for each
 * outcome before the next starts.
 */
#include "content/song_loader.h"

#include "content/asset_downloader.h"
#include "content/midi_data.h"
#include "content/midi_parser.h"
#include "content/song_tile_data_archive.h"
#include "content/tiles_chart_decoder.h"
#include "core/catalogue/store_data_model.h"
#include "core/files/file_size_limits.h"
#include "core/files/file_system.h"
#include "core/game_manager.h"
#include "platform/debug.h"
#include "platform/resources.h"
#include "platform/web/web_request.h"

namespace tilefall {
namespace {

// Lets callers leave a callback empty: invoking an empty std::function would throw, so it is
// skipped here.
template <typename F, typename... Args>
void Call(const F& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

// The level points to the catalogue's song, not to the copy stored in the cache. Its note lists
// stay unfilled, because the finished tiles are handed over separately.
std::shared_ptr<LevelDataModel> LevelOfCache(const std::shared_ptr<SongDataModel>& song, const SongTileData& cache) {
  auto level = std::make_shared<LevelDataModel>();
  level->songData = song;
  level->denominator = cache.denominator;
  level->BPM = cache.BPM;
  level->tickPerQuarterNote = cache.tickPerQuarterNote;
  level->dicDuetNote = cache.dicDuetNote;
  level->dicNotePlay = cache.dicNotePlay;
  return level;
}

}  // namespace

// --- Catalogue ---

void SongLoader::DownloadAndParseSongs(SongPreparedCallback onSong, std::function<void()> onAllDone) {
  // The routine gets its own list of shared pointers, so the songs stay alive over the frames it
  // takes. Without a catalogue the list is empty and the routine goes straight to `onAllDone`.
  std::vector<std::shared_ptr<SongDataModel>> songs;
  if (const auto store = GameManager::Instance().StoreData()) songs = store->listAllSongs;
  if (songs.empty()) Debug::LogWarning("No songs to prepare: the catalogue is not loaded");
  // Set before the start, so that a routine which ends without waiting still leaves the flag
  // false.
  preparing_ = true;
  StartRoutine(PrepareSongs(std::move(songs), std::move(onSong), std::move(onAllDone)));
}

// The arguments are taken by value because the coroutine goes on after its caller has returned;
// references would dangle at the first pause.
platform::Routine SongLoader::PrepareSongs(std::vector<std::shared_ptr<SongDataModel>> songs,
                                           SongPreparedCallback onSong, std::function<void()> onAllDone) {
  for (const auto& song : songs) {
    if (!song) continue;
    // Each song has its own result and flag, shared with the callbacks, so a callback kept beyond
    // this pass of the loop still writes to valid memory and not into another song's result.
    auto result = std::make_shared<SongPrepared>();
    auto done = std::make_shared<bool>(false);
    result->storeID = song->storeID;
    const auto fail = [result, done](const std::string& message) {
      result->error = message;
      *done = true;
    };
    // On a cache hit the completion callback runs before Load returns, so the wait below is
    // skipped. `onSong` comes after both, when the source and the tile count are set.
    result->cache = Load(song, fail, {}, {}, fail, {}, [result, done](std::shared_ptr<LevelDataModel>, Tiles tiles) {
      result->tiles = tiles ? tiles->size() : 0;
      *done = true;
    });
    while (!*done) co_await platform::NextFrame();
    Call(onSong, *result);
  }
  // Cleared first, so that `onAllDone` already sees the preparation as over and may start another.
  preparing_ = false;
  Call(onAllDone);
}

// --- One song ---

TileCacheSource SongLoader::Load(const std::shared_ptr<SongDataModel>& song, ErrorCallback OnDownloadError,
                                 ProgressCallback OnDownloadProgress, DownloadCompleteCallback OnDownloadComplete,
                                 ErrorCallback OnParseError, ProgressCallback OnParseProgress,
                                 ParseCompleteCallback OnParseComplete) {
  if (!song) {
    Call(OnParseError, std::string("no song to load"));
    return TileCacheSource::Built;
  }
  TileCacheSource source = TileCacheSource::Built;
  std::string damagedCache;
  if (auto cache = FindCachedLevel(*song, source, &damagedCache)) {
    Call(OnDownloadComplete);
    auto level = LevelOfCache(song, *cache);
    // The aliasing pointer shares ownership of the whole cache record but points at its tile list,
    // so the tiles are not copied and live as long as the receiver holds them.
    Call(OnParseComplete, std::move(level), Tiles(cache, &cache->tileList));
    return source;
  }

  // Damage is reported only for a MIDI song without an address: one with an address can be
  // downloaded again, and a tiles chart is decoded from its own resource.
  if (song->isZuzevUveza <= 0 && song->songURL.empty() && !damagedCache.empty()) {
    // Without an address the cache was the only source: say it is there but damaged.
    const std::string message = "The song " + song->storeID + " has no MIDI address and its tile cache " + damagedCache;
    Debug::LogError(message);
    Call(OnDownloadError, message);
    return TileCacheSource::Built;
  }
  Call(OnDownloadProgress, 0.0f);
  if (song->isZuzevUveza <= 0) {
    DownloadAndParse(song, std::move(OnDownloadError), std::move(OnParseError), std::move(OnDownloadProgress),
                     std::move(OnParseProgress), std::move(OnDownloadComplete), std::move(OnParseComplete));
  } else {
    // A packed chart needs no download, so that stage is reported complete at once. A missing
    // chart therefore arrives as a parse error after it.
    Call(OnDownloadComplete);
    ZorvDecodeData(song, std::move(OnParseError), std::move(OnParseProgress), std::move(OnParseComplete));
  }
  return TileCacheSource::Built;
}

// `source` is written only on a hit and `damaged` only on a miss. If both caches are damaged, the
// packed one is named.
std::shared_ptr<SongTileData> SongLoader::FindCachedLevel(const SongDataModel& song, TileCacheSource& source,
                                                          std::string* damaged) {
  // Versions must be equal: with catalogue version 3, a cache of version 2 or 4 is passed over, as
  // is a record without a song.
  const auto matches = [&song](const std::shared_ptr<SongTileData>& cache) {
    return cache && cache->songDataModel && cache->songDataModel->version == song.version;
  };
  std::string packedDamage;
  std::string localDamage;
  // A packed cache of another version does not hide a rebuilt one in the data directory.
  if (auto packed = FileSystem::LoadResource<SongTileData>(PackedCacheName(song), &packedDamage); matches(packed)) {
    source = TileCacheSource::Packed;
    return packed;
  }
  if (auto local = FileSystem::Load<SongTileData>(TileCacheFileName(song), &localDamage); matches(local)) {
    source = TileCacheSource::Local;
    return local;
  }
  if (damaged) {
    if (!packedDamage.empty()) {
      *damaged = PackedCacheName(song) + " is damaged (" + packedDamage + ")";
    } else if (!localDamage.empty()) {
      *damaged = FileSystem::SavePath(TileCacheFileName(song)) + " is damaged (" + localDamage + ")";
    }
  }
  return nullptr;
}

// --- MIDI path ---

void SongLoader::DownloadAndParse(const std::shared_ptr<SongDataModel>& song, ErrorCallback onDownloadError,
                                  ErrorCallback onParseError, ProgressCallback onDownloadProgress,
                                  ProgressCallback onParseProgress, DownloadCompleteCallback onDownloadComplete,
                                  ParseCompleteCallback onParseComplete) {
  if (song->songURL.empty()) {
    const std::string message = "The song " + song->storeID + " has no MIDI address and no tile cache";
    Debug::LogError(message);
    Call(onDownloadError, message);
    return;
  }
  // Captures copies because it may run after this function has returned. `onDownloadError` is not
  // among them, so it can be moved to the downloader below.
  auto finished = [this, song, onParseError, onParseProgress, onDownloadComplete,
                   onParseComplete](const platform::WebRequest& response) {
    // Reported before the bytes are parsed, so a parse error can still follow a completed
    // download.
    Call(onDownloadComplete);
    const std::string& body = response.text();
    const std::vector<uint8_t> bytes(body.begin(), body.end());
    std::string error;
    auto level = LevelFromMidi(song, bytes, error);
    if (!level) {
      const std::string message = "The MIDI file of " + song->storeID + " could not be read: " + error;
      Debug::LogError(message);
      Call(onParseError, message);
      return;
    }
    Parse(std::move(level), onParseProgress, onParseComplete, onParseError, true);
  };
  AssetDownloader::Instance().DownloadAndCacheAsset(song->songURL, song->version, std::move(onDownloadProgress),
                                                    std::move(onDownloadError), std::move(finished),
                                                    kDownloadTimeout);
}

std::shared_ptr<LevelDataModel> SongLoader::LevelFromMidi(const std::shared_ptr<SongDataModel>& song,
                                                          const std::vector<uint8_t>& midiBytes, std::string& error) {
  MidiData midi;
  // Only the two tracks used below are requested; they are then looked up by the same track
  // numbers.
  if (!MidiParser::ParseNotesData(midiBytes, midi, std::vector<int32_t>{PlaybackTrack, NoteTrack}, error))
    return nullptr;
  auto level = std::make_shared<LevelDataModel>();
  level->songData = song;
  level->BPM = midi.beatsPerMinute;
  level->denominator = midi.denominator;
  level->tickPerQuarterNote = static_cast<int32_t>(midi.deltaTickPerQuarterNote);
  level->noteData = std::move(midi.notesData[NoteTrack]);
  level->playbackData = std::move(midi.notesData[PlaybackTrack]);
  // Only the tile notes are required; an empty sound track is accepted here.
  if (level->noteData.empty()) {
    error = "track " + std::to_string(NoteTrack) + " has no notes";
    return nullptr;
  }
  return level;
}

// --- Tiles-chart path ---

void SongLoader::ZorvDecodeData(const std::shared_ptr<SongDataModel>& song, ErrorCallback onParseError,
                                ProgressCallback onParseProgress, ParseCompleteCallback onParseComplete) {
  const std::string resourceName = TilesChartDecoder::ResourceName(*song);
  const auto path = platform::Resources::Resolve(resourceName);
  platform::BoundedRead read;
  if (path) read = platform::ReadFileWithin(*path, kTilesChartFileBound);
  std::string error;
  std::optional<LevelDataModel> level;
  if (read.status == platform::BoundedReadStatus::Read) {
    level = TilesChartDecoder::Decode(song, read.bytes, song->isZuzevUveza, resourceName, error);
  } else {
    // Any status other than Read or TooLarge is reported as a missing resource.
    error = read.status == platform::BoundedReadStatus::TooLarge ? read.error
                                                                 : "Cannot find resource: " + resourceName;
    Debug::LogError(error);
  }
  if (!level) {
    Call(onParseError, "The tiles chart of " + song->storeID + " could not be read: " + error);
    return;
  }
  if (level->noteData.empty()) {
    Call(onParseError, "The tiles chart of " + song->storeID + " has no notes");
    return;
  }
  Parse(std::make_shared<LevelDataModel>(std::move(*level)), std::move(onParseProgress), std::move(onParseComplete),
        std::move(onParseError), false);
}

std::string SongLoader::FixString(const std::string& score) { return TilesChartDecoder::FixString(score); }

// --- Tile builder ---

platform::RoutineHandle SongLoader::Parse(std::shared_ptr<LevelDataModel> levelData, ProgressCallback onProgress,
                                          ParseCompleteCallback onComplete, ErrorCallback onError,
                                          bool cachingEnabled) {
  return StartRoutine(ParseRoutine(std::move(levelData), std::move(onProgress), std::move(onComplete),
                                   std::move(onError), cachingEnabled));
}

// The builder lives in the coroutine's frame and keeps its position between pauses. An error found
// at construction ends the routine before any tile is built, and `onComplete` is not called.
platform::Routine SongLoader::ParseRoutine(std::shared_ptr<LevelDataModel> levelData, ProgressCallback onProgress,
                                           ParseCompleteCallback onComplete, ErrorCallback onError,
                                           bool cachingEnabled) {
  SongTileBuilder builder(levelData);
  if (!builder.error().empty()) {
    Debug::LogError("Cannot build the tiles: " + builder.error());
    Call(onError, builder.error());
    co_return;
  }
  // With 25 groups, progress is reported after groups 10 and 20; `onComplete`, not a last progress
  // value, marks the end.
  while (builder.BuildNextGroups()) {
    co_await platform::NextFrame();
    Call(onProgress, builder.Progress());
  }
  // Saved before the tiles are handed over, since the receiver shares this list and could change
  // it. A level without a song has no file name and is not saved.
  if (cachingEnabled && levelData->songData)
    FileSystem::SaveTileData(TileCacheOf(*levelData, *builder.tiles()), TileCacheFileName(*levelData->songData));
  co_await platform::NextFrame();
  Call(onComplete, levelData, builder.tiles());
}

// Takes the same steps as the routine without pauses. `error` is overwritten even on success, when
// it becomes empty; otherwise the result is null.
SongLoader::Tiles SongLoader::BuildTiles(const std::shared_ptr<LevelDataModel>& levelData, std::string& error) {
  SongTileBuilder builder(levelData);
  while (builder.BuildNextGroups()) {
  }
  error = builder.error();
  return error.empty() ? builder.tiles() : nullptr;
}

// The song goes in with its current version, which FindCachedLevel later compares. The sound-list
// maps are not copied, so a level restored from this record has none.
SongTileData SongLoader::TileCacheOf(const LevelDataModel& levelData, const std::vector<TileData>& tiles) {
  SongTileData cache;
  cache.songDataModel = levelData.songData;
  cache.tileList = tiles;
  cache.BPM = levelData.BPM;
  cache.tickPerQuarterNote = levelData.tickPerQuarterNote;
  cache.denominator = levelData.denominator;
  return cache;
}

}  // namespace tilefall
