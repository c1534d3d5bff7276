/*
 * Holds the fixed list of note ids that have a sound and answers membership by a linear search
 * through it. The list is built on the first call and shared afterwards.
 */
#include "content/midi_notes_name.h"

#include <algorithm>

namespace tilefall {

const std::vector<int32_t>& MidiNotesName::noteList() {
  static const std::vector<int32_t> list = [] {
    std::vector<int32_t> ids;
    for (int32_t id = 21; id <= 108; ++id) ids.push_back(id);
    for (int32_t id = 1040; id <= 1075; ++id) ids.push_back(id);
    for (int32_t id = 2035; id <= 2075; ++id) ids.push_back(id);
    for (int32_t id : {3028, 3029, 3035, 3036, 3037, 3038, 3041, 3043, 3044, 3045, 3057, 3059, 3060, 3061, 3062,
                       3063, 3064, 3065, 3067, 3070})
      ids.push_back(id);
    // Both range ends are included: 88 + 36 + 41 + 20 = 185 ids.
    return ids;
  }();
  return list;
}

bool MidiNotesName::HasSound(int32_t id) {
  const auto& list = noteList();
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace tilefall
