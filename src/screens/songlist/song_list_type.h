#pragma once
// The song list's tabs, in tab order.
#include <cstdint>

namespace tilefall {

enum class SongListType : int32_t { Normal = 0, Premium = 1, Favorite = 2 };

inline constexpr int32_t kSongListTabCount = 3;

}  // namespace tilefall
