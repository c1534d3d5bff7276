#pragma once
// A tiles chart as packed under "json/<song name>": chapters of score strings in
// the compact note notation, one string per instrument track.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilefall {

struct PTChapterData {
  int32_t id = 0;                                        // not used
  float baseBeats = 1;                                   // < 0.5 doubles every length
  std::vector<std::string> scores;                       // the first is the view track
  std::optional<std::vector<std::string>> instruments;   // absent: every score is "piano"
  std::vector<std::string> alternatives;                 // not used
  float bpm = 0;                                         // not used
};

struct PTAudition {
  std::vector<float> start;
  std::vector<float> end;
};

struct PTJsonData {
  int32_t baseBpm = 0;
  std::vector<PTChapterData> musics;
  PTAudition audition;  // not used
};

// Maps chart JSON text; false with `error` naming what did not fit.
bool ReadPTJsonData(std::string_view text, PTJsonData& chart, std::string& error);

}  // namespace tilefall
