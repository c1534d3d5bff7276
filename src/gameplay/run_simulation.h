#pragma once
// Plays a chart headless on the manual clock, without audio, and reports the run.
// With the bot every tile is played; without it only the start tile is tapped.
// A death that would wait for an unanswered continue offer ends the simulation
// there, unfinished.
#include <cstdint>
#include <memory>
#include <string>

namespace tilefall {

class OnSSong;
struct SongDataModel;

struct SimulationResult {
  int notes = 0;
  int nTiles = 0;
  int score = 0;
  int nStars = 0;
  int deaths = 0;
  bool finished = false;  // the result screen was opened
  int64_t frames = 0;
};

struct SimulationOptions {
  bool autoplay = false;
  int fps = 60;
  int32_t seed = 0;  // lane choice
  // Above 0, frames of random length from 1 to this many ms (drawn from `seed`)
  // in place of the steady `fps`: a loaded machine's late frames.
  int maxFrameMs = 0;
};

// Resets the engine's world, plays `song` and leaves the world reset again.
SimulationResult SimulateRun(std::shared_ptr<OnSSong> song, const SimulationOptions& options);
std::string ToJson(const SimulationResult& result);

// A catalogue song played through the whole run start first: its packed chart,
// its audio from the packed audio folder or the data directory, downloaded first
// (frames then follow the real clock, so the download's time-out is in real
// seconds). Nothing is reported to analytics.
struct SongSimulation {
  SimulationResult result;
  std::string audio;  // "packed" or "downloaded"
  std::string error;  // why the run did not start; "" when it did
};
SongSimulation SimulateSongRun(std::shared_ptr<SongDataModel> song, const SimulationOptions& options);

}  // namespace tilefall
