#pragma once
// tilefall-tools simulate --song STOREID: a catalogue song through the whole run
// start (packed chart, packed or downloaded audio), then played headless.
#include <string>

#include "gameplay/run_simulation.h"

namespace tilefall::tools {

struct SongSimulationArgs {
  std::string storeId;
  std::string dataDir;            // empty: the game's own data directory
  std::string assets = "assets";  // the packed content
};

// Prints the run as JSON with "storeID" and "audio"; a run that cannot start is
// one line on standard error and exit status 1.
int SimulateSong(const SongSimulationArgs& args, const SimulationOptions& options);

}  // namespace tilefall::tools
