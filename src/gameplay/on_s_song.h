#pragma once
// The chart of one song: tempo, length and the timed notes the play loop turns
// into tiles. Read from JSON text: {"bpm": 120, "duration": 60000, "notes":
// [{"timeMs": 0, "durationMs": 250}, ...]}. Keys are matched exactly, unknown keys
// are ignored, missing numbers read as 0 and every number is kept as a 32-bit float.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tilefall {

class OnSSong {
 public:
  struct Note {
    float timeMs = 0;      // start, ms from the start of the audio
    float durationMs = 0;  // below one beat (60000 / bpm) a short tile, else a long one
  };

  float bpm = 0;
  float duration = 0;  // carried with the chart; gameplay does not use it
  std::vector<Note> notes;

  // The packed text resource of that name. Null, with a logged error, when the
  // resource is missing, is not a chart object or holds no notes.
  static std::shared_ptr<OnSSong> FromResource(const std::string& name);
  // The whole file at `path`; null with a logged error as above.
  static std::shared_ptr<OnSSong> Load(const std::string& path);
  // Parses chart text; `source` names it in error lines.
  static std::shared_ptr<OnSSong> Parse(std::string_view text, const std::string& source);

  // Length of one beat in ms: notes this long or longer become long tiles.
  float BeatMs() const { return 60000.0f / bpm; }
};

}  // namespace tilefall
