#include "tools/simulate_song.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "core/catalogue/packed_song.h"
#include "core/files/data_folder_lock.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/json_parse.h"
#include "tools/commands.h"

namespace tilefall::tools {

int SimulateSong(const SongSimulationArgs& args, const SimulationOptions& options) {
  platform::Application::SetAssetsPath(args.assets);
  // The run start may download the song's audio into the data folder.
  const std::string dataDir = args.dataDir.empty() ? platform::Application::DefaultDataPath() : args.dataDir;
  DataFolderLock lock;
  if (auto problem = ClaimDataFolder(dataDir, lock)) return Fail("simulate", *problem);
  platform::Application::SetPersistentDataPath(dataDir);
  // The run start's log lines would repeat what the answer says.
  Debug::SetConsoleEnabled(false);
  std::string error;
  const auto song = FindPackedSong(args.storeId, error);
  if (!song) return Fail("simulate", error);
  const SongSimulation simulation = SimulateSongRun(song, options);
  if (!simulation.error.empty()) return Fail("simulate", args.storeId + ": " + simulation.error);

  auto out = platform::ParseJsonOrThrow<nlohmann::ordered_json>(ToJson(simulation.result));
  out["storeID"] = args.storeId;
  out["audio"] = simulation.audio;
  PrintJson(out);
  return 0;
}

}  // namespace tilefall::tools
