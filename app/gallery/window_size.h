#pragma once
// A window size of the gallery, written "540x960".
#include <optional>
#include <string>
#include <vector>

namespace tilefall::gallery {

struct WindowSize {
  int width = 0, height = 0;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
  bool operator==(const WindowSize&) const = default;
};

// "540x960,1080x1920" as sizes; none when a size is malformed or not positive.
std::optional<std::vector<WindowSize>> ParseWindowSizes(const std::string& list);

}  // namespace tilefall::gallery
