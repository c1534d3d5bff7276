#pragma once
// Nine-slice borders of the packed pictures, read once from
// assets/pictures/slices.json: { "folder/name": [left, top, right, bottom] } in
// the picture's own pixels.
#include <string>
#include <unordered_map>

namespace tilefall::platform {

struct SliceBorder {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
};

class SliceTable {
 public:
  // Reads the table from the assets; a missing file is an empty table, a damaged
  // one is logged and read as empty (pictures then stretch whole).
  static SliceTable Load();
  // Parses the JSON text; `source` names it in messages.
  static SliceTable Parse(const std::string& text, const std::string& source);

  // The border of a picture by its name under assets/pictures ("buttons/panel").
  SliceBorder Find(const std::string& pictureName) const;

 private:
  std::unordered_map<std::string, SliceBorder> borders_;
};

}  // namespace tilefall::platform
