#pragma once
// A picture in memory: width × height pixels, RGB with 8 bits per channel, rows
// from the top.
#include <cstdint>
#include <vector>

namespace tilefall {

struct RgbImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes
};

}  // namespace tilefall
