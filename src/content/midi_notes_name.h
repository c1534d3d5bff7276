#pragma once
// The note ids that have a sound: piano 21–108, bass 1040–1075, bass2 2035–2075,
// then the 20 drum ids, 185 in this order.
#include <cstdint>
#include <vector>

namespace tilefall {

struct MidiNotesName {
  static const std::vector<int32_t>& noteList();
  static bool HasSound(int32_t id);
};

}  // namespace tilefall
