// tilefall-tools midi, prepare-songs and pack-song: MIDI files as the song loader
// reads them, the whole catalogue through the loader, and the tile caches packed
// with the application.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "content/midi_parser.h"
#include "content/song_loader.h"
#include "content/song_tile_data_archive.h"
#include "core/catalogue/store_data_parser.h"
#include "core/config/packed_data_folder.h"
#include "core/files/atomic_file.h"
#include "core/files/file_system.h"
#include "core/game_manager.h"
#include "core/json/json_member_writer.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

int Usage(const char* usage) {
  std::fprintf(stderr, "usage: tilefall-tools %s\n", usage);
  return 2;
}

int Failure(const char* command, const std::string& message) {
  std::fprintf(stderr, "tilefall-tools %s: %s\n", command, message.c_str());
  return 1;
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (in.bad()) return std::nullopt;
  return bytes;
}

// "0,1,3" -> {0, 1, 3}; absent on anything else.
std::optional<std::vector<int32_t>> TrackList(std::string_view text) {
  std::vector<int32_t> tracks;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string item(text.substr(0, comma));
    char* end = nullptr;
    const long value = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != '\0' || value < 0 || value > 65535) return std::nullopt;
    tracks.push_back(static_cast<int32_t>(value));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return std::nullopt;
  }
  if (tracks.empty()) return std::nullopt;
  return tracks;
}

// The packed catalogue of the assets folder set on Application.
std::shared_ptr<StoreDataModel> PackedCatalogue(std::string& error) {
  const std::string name = std::string(kBuiltinDataFolder) + "MusData.csv";
  const auto text = platform::Resources::LoadText(name);
  if (!text) {
    error = "cannot read the catalogue " + (std::filesystem::path(platform::Application::assetsPath()) / name).string();
    return nullptr;
  }
  auto result = TryParseStoreData(*text);
  if (!result.storeData) error = "the catalogue does not read: " + result.error;
  return std::move(result.storeData);
}

std::string DefaultAssets() {
  const char* env = std::getenv("TILEFALL_ASSETS");
  return env && *env ? env : "assets";
}

// --- midi ---

constexpr const char* kMidiUsage = "midi FILE [--tracks 0,1]";

int RunMidi(int argc, char** argv) {
  std::string file;
  std::optional<std::vector<int32_t>> tracks;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string_view value;
    if (arg == "--tracks" && i + 1 < argc) {
      value = argv[++i];
    } else if (arg.starts_with("--tracks=")) {
      value = arg.substr(9);
    } else if (!arg.empty() && arg[0] != '-' && file.empty()) {
      file = arg;
      continue;
    } else {
      return Usage(kMidiUsage);
    }
    tracks = TrackList(value);
    if (!tracks) return Failure("midi", "--tracks wants track numbers separated by commas, such as 0,1");
  }
  if (file.empty()) return Usage(kMidiUsage);
  const auto bytes = ReadBytes(file);
  if (!bytes) return Failure("midi", "cannot read " + file);
  MidiData data;
  std::string error;
  if (!MidiParser::ParseNotesData(*bytes, data, tracks, error)) return Failure("midi", file + ": " + error);

  nlohmann::ordered_json out;
  out["ppq"] = static_cast<int32_t>(data.deltaTickPerQuarterNote);
  out["bpm"] = JsonFloat(data.beatsPerMinute);
  out["denominator"] = data.denominator;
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
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

// --- prepare-songs ---

constexpr const char* kPrepareUsage = "prepare-songs --data-dir DIR [--assets DIR]";

const char* SourceName(TileCacheSource source) {
  switch (source) {
    case TileCacheSource::Packed: return "packed";
    case TileCacheSource::Local: return "local";
    case TileCacheSource::Built: return "built";
  }
  return "built";
}

// Reads "--name VALUE" or "--name=VALUE" at argv[i]; false when it is not that option.
bool OptionValue(int argc, char** argv, int& i, std::string_view name, std::string& value, bool& missing) {
  const std::string_view arg = argv[i];
  if (arg == name) {
    if (i + 1 >= argc) {
      missing = true;
      return true;
    }
    value = argv[++i];
    return true;
  }
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

int RunPrepareSongs(int argc, char** argv) {
  std::string dataDir, assets = DefaultAssets();
  for (int i = 0; i < argc; ++i) {
    bool missing = false;
    if (OptionValue(argc, argv, i, "--data-dir", dataDir, missing) ||
        OptionValue(argc, argv, i, "--assets", assets, missing)) {
      if (missing) return Usage(kPrepareUsage);
      continue;
    }
    return Usage(kPrepareUsage);
  }
  if (dataDir.empty()) return Usage(kPrepareUsage);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (!std::filesystem::is_directory(dataDir, ec)) return Failure("prepare-songs", "cannot use the data directory " + dataDir);

  // The loader's log lines would repeat what the JSON lines say.
  Debug::SetConsoleEnabled(false);
  platform::Application::SetAssetsPath(assets);
  platform::Application::SetPersistentDataPath(dataDir);
  std::string error;
  auto store = PackedCatalogue(error);
  if (!store) return Failure("prepare-songs", error);
  GameManager::Instance().storeData = store;

  int failed = 0;
  bool done = false;
  SongLoader::Instance().DownloadAndParseSongs(
      [&failed](const SongLoader::SongPrepared& r) {
        nlohmann::ordered_json line;
        line["storeID"] = r.storeID;
        if (r.error.empty()) {
          line["tiles"] = r.tiles;
          line["cache"] = SourceName(r.cache);
        } else {
          line["error"] = r.error;
          ++failed;
        }
        std::printf("%s\n", line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace).c_str());
        std::fflush(stdout);
      },
      [&done] { done = true; });

  // Frames on the real clock, so downloads time out in real seconds.
  auto& engine = platform::Engine::Instance();
  auto last = std::chrono::steady_clock::now();
  while (!done) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto now = std::chrono::steady_clock::now();
    engine.Step(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  if (failed > 0) {
    std::fprintf(stderr, "tilefall-tools prepare-songs: %d of %zu songs failed\n", failed, store->listAllSongs.size());
    return 1;
  }
  return 0;
}

// --- pack-song ---

constexpr const char* kPackUsage = "pack-song MIDI --song STOREID [--out FILE] [--assets DIR]";

int RunPackSong(int argc, char** argv) {
  std::string midiFile, storeID, out, assets = DefaultAssets();
  for (int i = 0; i < argc; ++i) {
    bool missing = false;
    if (OptionValue(argc, argv, i, "--song", storeID, missing) || OptionValue(argc, argv, i, "--out", out, missing) ||
        OptionValue(argc, argv, i, "--assets", assets, missing)) {
      if (missing) return Usage(kPackUsage);
      continue;
    }
    const std::string_view arg = argv[i];
    if (arg.empty() || arg[0] == '-' || !midiFile.empty()) return Usage(kPackUsage);
    midiFile = arg;
  }
  if (midiFile.empty() || storeID.empty()) return Usage(kPackUsage);

  platform::Application::SetAssetsPath(assets);
  std::string error;
  const auto store = PackedCatalogue(error);
  if (!store) return Failure("pack-song", error);
  std::shared_ptr<SongDataModel> song;
  for (const auto& s : store->listAllSongs)
    if (s && s->storeID == storeID) song = s;
  if (!song) return Failure("pack-song", "the catalogue has no song " + storeID);
  if (song->isZuzevUveza > 0) return Failure("pack-song", storeID + " is a tiles-chart song: it has no MIDI tiles");

  const auto bytes = ReadBytes(midiFile);
  if (!bytes) return Failure("pack-song", "cannot read " + midiFile);
  const auto level = SongLoader::LevelFromMidi(song, *bytes, error);
  if (!level) return Failure("pack-song", midiFile + ": " + error);
  const auto tiles = SongLoader::BuildTiles(level, error);
  if (!tiles) return Failure("pack-song", error);
  if (tiles->empty()) return Failure("pack-song", midiFile + ": no note makes a tile of " + storeID);

  std::string data;
  if (!FileSystem::Serialize(SongLoader::TileCacheOf(*level, *tiles), data, error)) return Failure("pack-song", error);
  if (out.empty()) out = (std::filesystem::path(assets) / SongLoader::PackedCacheName(*song)).string();
  std::error_code ec;
  const auto parent = std::filesystem::path(out).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!AtomicFile::Write(out, data, error)) return Failure("pack-song", "cannot write " + out + ": " + error);

  nlohmann::ordered_json result;
  result["storeID"] = storeID;
  result["tiles"] = tiles->size();
  result["out"] = out;
  result["bytes"] = data.size();
  std::printf("%s\n", result.dump().c_str());
  return 0;
}

const ToolCommandRegistration kMidi{{"midi", "FILE [--tracks 0,1]  the notes of a MIDI file per track, as the song loader reads them", RunMidi}};
const ToolCommandRegistration kPrepare{
    {"prepare-songs", "--data-dir DIR [--assets DIR]  load every catalogue song's tiles; one JSON line per song",
     RunPrepareSongs}};
const ToolCommandRegistration kPack{
    {"pack-song", "MIDI --song STOREID [--out FILE] [--assets DIR]  write the packed tile cache songs/<STOREID>",
     RunPackSong}};

}  // namespace
}  // namespace tilefall::tools
