#pragma once
// The pictures premium songs show as their icon: a default, and one per song ID.
// Filled by the screens that show song items; reset with the world.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tilefall {

struct BannerLeftManager {
  std::string defaultBannerLeft;                        // a picture name
  std::vector<std::pair<int32_t, std::string>> listBanner;  // song ID, picture name

  static BannerLeftManager& Instance();
};

}  // namespace tilefall
