#pragma once
// What a run has come to, as the continue offer, the result and its settlement
// read it: one read-only copy taken from the run (`OnManager::Outcome()`), so the
// screens after a run never reach into the run's own state.
#include <memory>
#include <string>

namespace tilefall {

struct SongDataModel;  // the catalogue record

struct RunOutcome {
  std::shared_ptr<SongDataModel> songData;  // the song's catalogue record
  std::string title;                        // the song's title: the chart's, or its catalogue name
  int score = 0;                            // sum of the tile scores of released tiles
  int nTiles = 0;                           // tiles hit
  int nStars = 0;                           // stars reached
  int noteCount = 0;                        // notes in the chart
  int scoreToNextStar = 0;                  // tiles still needed for the next star, set when the offer opens
};

}  // namespace tilefall
