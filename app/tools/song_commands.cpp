// tilefall-tools midi, prepare-songs and pack-song: MIDI files as the song loader
// reads them, the whole catalogue through the loader, and the tile caches packed
// with the application.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "content/midi_parser.h"
#include "content/song_loader.h"
#include "content/song_tile_data_archive.h"
#include "core/catalogue/store_data_parser.h"
#include "core/config/packed_data_folder.h"
#include "core/files/atomic_file.h"
#include "core/files/file_size_limits.h"
#include "core/files/data_folder_lock.h"
#include "core/files/file_system.h"
#include "core/game_manager.h"
#include "core/json/json_member_writer.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/midi/midi_file_reader.h"
#include "platform/resources.h"
#include "platform/wall_clock_frames.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

// "0,1,3" -> {0, 1, 3}; absent on anything else.
std::optional<std::vector<int32_t>> TrackList(std::string_view text) {
  // Each pass takes the text up to the next comma, converts it and drops it along with the comma.
  // "0,1,3" runs three passes and leaves at the break, where no comma is left.
  std::vector<int32_t> tracks;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    // strtol needs a terminated string, which a string_view does not promise. Without a comma,
    // substr(0, npos) takes all that remains.
    const std::string item(text.substr(0, comma));
    char* end = nullptr;
    const long value = std::strtol(item.c_str(), &end, 10);
    // An empty item catches "0,,1", and a leftover character catches "1x". A number too large for
    // long is clamped by strtol to its maximum, so the range check refuses it too.
    if (item.empty() || *end != '\0' || value < 0 || value > 65535) return std::nullopt;
    tracks.push_back(static_cast<int32_t>(value));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    // A trailing comma, as in "0,1,", leaves nothing to convert; without this check the loop would
    // end here and accept the list.
    if (text.empty()) return std::nullopt;
  }
  if (tracks.empty()) return std::nullopt;
  return tracks;
}

// The packed catalogue of the assets folder set on Application.
std::shared_ptr<StoreDataModel> PackedCatalogue(std::string& error) {
  const std::string name = std::string(kBuiltinDataFolder) + "MusData.csv";
  // Used only in the error message; the bytes are read from the place that Resolve returns. The
  // caller must have set the assets path before this function runs.
  const std::string path = (std::filesystem::path(platform::Application::assetsPath()) / name).string();
  const auto resolved = platform::Resources::Resolve(name);
  platform::BoundedRead read;
  if (resolved) read = platform::ReadFileWithin(*resolved, kTableFileBound);
  // A file over the bound keeps the reader's own message, which tells more than "cannot read".
  if (read.status != platform::BoundedReadStatus::Read) {
    error = read.status == platform::BoundedReadStatus::TooLarge ? read.error : "cannot read the catalogue " + path;
    return nullptr;
  }
  const std::optional<std::string> text = read.bytes;
  auto result = TryParseStoreData(*text);
  if (!result.storeData) error = "the catalogue does not read: " + result.error;
  // Null when the parse failed, with `error` filled in above, so callers need to test only the
  // pointer.
  return std::move(result.storeData);
}

// --- midi ---

struct MidiArgs {
  std::string file;
  // Absent means that the choice of tracks is left to the parser.
  std::optional<std::vector<int32_t>> tracks;
};

// Loads the bytes, lets MidiParser sort the notes by track, then builds the whole JSON document
// before printing, so a failed parse prints no partial output.
int RunMidi(const MidiArgs& args) {
  const std::string& file = args.file;
  const auto& tracks = args.tracks;
  std::string error;
  const auto bytes = platform::MidiFileReader::LoadBytes(file, error);
  if (!bytes) return Fail("midi", error);
  MidiData data;
  if (!MidiParser::ParseNotesData(*bytes, data, tracks, error)) return Fail("midi", file + ": " + error);

  nlohmann::ordered_json out;
  out["ppq"] = static_cast<int32_t>(data.deltaTickPerQuarterNote);
  out["bpm"] = JsonFloat(data.beatsPerMinute);
  out["denominator"] = data.denominator;
  // JSON keys are text, so track 3 appears as "3". The ordered type keeps the tracks in the order
  // in which the loop visits them.
  auto trackObject = nlohmann::ordered_json::object();
  for (const auto& [index, notes] : data.notesData) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& n : notes)
      list.push_back({{"nodeID", n->nodeID},
                      {"timeAppear", JsonFloat(n->timeAppear)},
                      {"duration", JsonFloat(n->duration)},
                      {"tickAppear", n->tickAppear},
                      {"durationInTick", n->durationInTick},
                      {"volume", JsonFloat(n->volume)}});
    trackObject[std::to_string(index)] = std::move(list);
  }
  out["tracks"] = std::move(trackObject);
  PrintJson(out);
  return 0;
}

// --- prepare-songs ---

const char* SourceName(TileCacheSource source) {
  // There is no default label, so a compiler can warn when a new source is not handled; the return
  // after the switch serves a value outside the enum.
  switch (source) {
    case TileCacheSource::Packed:
      return "packed";
    case TileCacheSource::Local:
      return "local";
    case TileCacheSource::Built:
      return "built";
  }
  return "built";
}

struct PrepareSongsArgs {
  std::string dataDir;
  std::string assets = "assets";
};

// Claims the data folder first, then points the application at it, loads the catalogue and steps
// frames until the loader reports that it is done. `lock` lives until the function returns, so it
// outlasts the ResetWorld that closes the preference store in that folder.
int RunPrepareSongs(const PrepareSongsArgs& args) {
  const std::string& dataDir = args.dataDir;
  const std::string& assets = args.assets;
  DataFolderLock lock;
  if (auto problem = ClaimDataFolder(dataDir, lock)) return Fail("prepare-songs", *problem);

  platform::Application::SetAssetsPath(assets);
  platform::Application::SetPersistentDataPath(dataDir);
  std::string error;
  auto store = PackedCatalogue(error);
  if (!store) return Fail("prepare-songs", error);
  // DownloadAndParseSongs is handed no catalogue, so the store has to be in place on GameManager
  // before the call.
  GameManager::Instance().SetStoreData(store);

  // Both callbacks hold these by reference. That is sound because the function stays in the frame
  // loop until `done` is set.
  int failed = 0;
  bool done = false;
  SongLoader::Instance().DownloadAndParseSongs(
      [&failed](const SongLoader::SongPrepared& r) {
        // One line per reported song, printed as the report arrives. A failed song has "error" in
        // place of "tiles" and "cache", and is counted without ending the run.
        nlohmann::ordered_json line;
        line["storeID"] = r.storeID;
        if (r.error.empty()) {
          line["tiles"] = r.tiles;
          line["cache"] = SourceName(r.cache);
        } else {
          line["error"] = r.error;
          ++failed;
        }
        PrintJson(line);
      },
      [&done] { done = true; });

  // Frames on the real clock, so downloads time out in real seconds.
  platform::StepAtWallClockUntil([&done] { return done; });
  // As the game's exit: the preference store closes, so SQLite folds its journal
  // back into the database and removes the -wal and -shm files.
  platform::Engine::ResetWorld();
  // The songs that loaded have been printed by now; this only adds the total, such as "2 of 40
  // songs failed", and the failing exit status. `store` is still owned here, so its list can be
  // read after ResetWorld.
  if (failed > 0) {
    return Fail("prepare-songs",
                std::to_string(failed) + " of " + std::to_string(store->listAllSongs.size()) + " songs failed");
  }
  return 0;
}

// --- pack-song ---

struct PackSongArgs {
  std::string midiFile, storeID, out;
  std::string assets = "assets";
};

// Turns one MIDI file into a tile cache: find the song, derive its level from the bytes, build the
// tiles, serialize them, write the file. Each step that can fail comes before the write, so a bad
// song or MIDI file leaves an existing cache as it was.
int RunPackSong(const PackSongArgs& args) {
  const std::string& midiFile = args.midiFile;
  const std::string& storeID = args.storeID;
  const std::string& assets = args.assets;
  // A copy, because an omitted --out is filled in later from the song and `args` is const.
  std::string out = args.out;
  platform::Application::SetAssetsPath(assets);
  std::string error;
  const auto store = PackedCatalogue(error);
  if (!store) return Fail("pack-song", error);
  std::shared_ptr<SongDataModel> song;
  // Null entries in the list are skipped. The loop does not stop at a match, so with a repeated id
  // the last entry is used.
  for (const auto& s : store->listAllSongs)
    if (s && s->storeID == storeID) song = s;
  if (!song) return Fail("pack-song", "the catalogue has no song " + storeID);
  // Above 0 the field is a tiles chart's decoding type, the number that the tiles-chart command
  // takes as --type; such a song is not built from MIDI notes.
  if (song->isZuzevUveza > 0) return Fail("pack-song", storeID + " is a tiles-chart song: it has no MIDI tiles");

  const auto bytes = platform::MidiFileReader::LoadBytes(midiFile, error);
  if (!bytes) return Fail("pack-song", error);
  const auto level = SongLoader::LevelFromMidi(song, *bytes, error);
  if (!level) return Fail("pack-song", midiFile + ": " + error);
  const auto tiles = SongLoader::BuildTiles(level, error);
  if (!tiles) return Fail("pack-song", error);
  // An empty list is not an error to BuildTiles, but it would be packed as a cache without a
  // single tile.
  if (tiles->empty()) return Fail("pack-song", midiFile + ": no note makes a tile of " + storeID);

  std::string data;
  // Serialized in memory before any folder is created, so a failure here leaves the disk
  // untouched.
  if (!FileSystem::Serialize(SongLoader::TileCacheOf(*level, *tiles), data, error)) return Fail("pack-song", error);
  // PackedCacheName gives a path relative to the assets folder, so the default output lies under
  // --assets.
  if (out.empty()) out = (std::filesystem::path(assets) / SongLoader::PackedCacheName(*song)).string();
  // The result is not tested: if the folder cannot be made, the write below fails and reports the
  // output path.
  std::error_code ec;
  // A bare file name such as "song.bin" has an empty parent, and there is no folder to create.
  const auto parent = std::filesystem::path(out).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Packed content is for every account that plays it.
  if (!AtomicFile::Write(out, data, error, AtomicFile::kShared))
    return Fail("pack-song", "cannot write " + out + ": " + error);

  nlohmann::ordered_json result;
  result["storeID"] = storeID;
  result["tiles"] = tiles->size();
  result["out"] = out;
  result["bytes"] = data.size();
  PrintJson(result);
  return 0;
}

CommandRun DefineMidi(CLI::App& command) {
  auto args = std::make_shared<MidiArgs>();
  command.add_option("FILE", args->file, "The MIDI file")->type_name("")->required();
  // The callback runs only when --tracks is given, so otherwise `tracks` stays absent. It shares
  // ownership of `args`, as the returned lambda does, because parsing happens after this function
  // returns.
  command
      .add_option(
          "--tracks",
          [args](const CLI::results_t& results) {
            // expected(1) makes the list a single value: "0,1" arrives as one string and TrackList
            // splits it.
            args->tracks = TrackList(results.front());
            if (!args->tracks)
              throw CLI::ValidationError("--tracks", "wants track numbers separated by commas, such as 0,1");
            return true;
          },
          "Only these tracks, by number (default: the tracks the song loader chooses)")
      ->type_name("0,1,...")
      ->expected(1);
  return [args] { return RunMidi(*args); };
}

CommandRun DefinePrepareSongs(CLI::App& command) {
  auto args = std::make_shared<PrepareSongsArgs>();
  // Required here, where simulate falls back to the game's own folder: this command fills the
  // folder with caches, so the user has to name it.
  command.add_option("--data-dir", args->dataDir, "Data folder the tile caches are written to")
      ->type_name("DIR")
      ->required()
      ->check(cli::NonEmpty());
  AddAssetsOption(command, args->assets);
  command.footer("Prints one JSON line per song: its tiles and where they came from, or its error.");
  return [args] { return RunPrepareSongs(*args); };
}

CommandRun DefinePackSong(CLI::App& command) {
  auto args = std::make_shared<PackSongArgs>();
  command.add_option("MIDI", args->midiFile, "The song's MIDI file")->type_name("")->required();
  command.add_option("--song", args->storeID, "The catalogue song the tiles are for")
      ->type_name("STOREID")
      ->required()
      ->check(cli::NonEmpty());
  // NonEmpty keeps an empty `out` free to mean "not given", which is how RunPackSong chooses the
  // default place.
  command.add_option("--out", args->out, "Where to write the tile cache (default: the packed place under --assets)")
      ->type_name("FILE")
      ->check(cli::NonEmpty());
  AddAssetsOption(command, args->assets);
  return [args] { return RunPackSong(*args); };
}

const ToolCommandRegistration kMidi{
    {"midi", "Print the notes of a MIDI file per track, as the song loader reads them", DefineMidi}};
const ToolCommandRegistration kPrepare{{"prepare-songs",
                                        "Load every catalogue song's tiles into a data folder; one JSON line per song",
                                        DefinePrepareSongs}};
const ToolCommandRegistration kPack{
    {"pack-song", "Write the packed tile cache of one MIDI song (songs/<STOREID>)", DefinePackSong}};

}  // namespace
}  // namespace tilefall::tools
