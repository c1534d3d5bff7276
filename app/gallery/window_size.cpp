/*
 * Turns a comma-separated list into sizes, refusing the whole list at the first bad item.
 */
#include "gallery/window_size.h"

#include <sstream>


namespace tilefall::gallery {

std::optional<std::vector<WindowSize>> ParseWindowSizes(const std::string& list) {
  std::vector<WindowSize> sizes;
  std::stringstream items(list);
  std::string item;
  while (std::getline(items, item, ',')) {
    const size_t x = item.find('x');
    if (x == std::string::npos) return std::nullopt;
    const std::string w = item.substr(0, x), h = item.substr(x + 1);
    auto number = [](const std::string& text) -> int {
      // Zero marks a bad number, refused below. Five digits cannot overflow stoi, and "1x2x3"
      // fails because its height reads "2x3".
      if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
      return std::stoi(text);
    };
    const WindowSize size{number(w), number(h)};
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    sizes.push_back(size);
  }
  // An empty list yields no items and ends here.
  if (sizes.empty()) return std::nullopt;
  return sizes;
}

}  // namespace tilefall::gallery
