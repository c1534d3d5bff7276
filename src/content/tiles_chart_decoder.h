#pragma once
// Turns a tiles chart into a level: the view track (one note per tile), the sound
// list of each tile, the dual-tile pairs and the tempo. The song loader runs its
// tile builder on the result.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "content/level_data_model.h"

namespace tilefall {

class TilesChartDecoder {
 public:
  // The packed text resource of a song's tiles chart: "json/" + the song's name.
  static std::string ResourceName(const SongDataModel& song) { return "json/" + song.name; }

  // Normalises a score string: "[x]" becomes ":x", brackets go, and a group written
  // "5<a:L,b:L>" becomes "5=a:L$b:L".
  static std::string FixString(const std::string& score);

  // The level of a chart text (steps up to the tile builder). Absent with `error`
  // set when the text is not a tiles chart; `resourceName` names it in the log.
  static std::optional<LevelDataModel> Decode(const std::shared_ptr<SongDataModel>& song, std::string_view chartText,
                                              int32_t typeZorv, const std::string& resourceName,
                                              std::string& error);
};

}  // namespace tilefall
