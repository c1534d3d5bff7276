#pragma once
// The screen as the game sees it: its size in pixels and the rendering resolution
// the game asks for. The window (when there is one) listens for resolution requests
// and applies them; headless, the request is only recorded.
#include <functional>

namespace tilefall::platform {

struct Resolution {
  int width = 0;
  int height = 0;
  bool fullScreen = false;
};

class Screen {
 public:
  static int width();
  static int height();

  // Records the resolution and tells the listener; the size seen by cameras and
  // touches follows it.
  static void SetResolution(int width, int height, bool fullScreen);
  // The last resolution asked for; zero size until one is set.
  static const Resolution& requestedResolution();
  static void SetResolutionListener(std::function<void(const Resolution&)> listener);
  static void Reset();
};

}  // namespace tilefall::platform
