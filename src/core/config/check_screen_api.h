#pragma once
// Chooses the rendering resolution for the graphics setting: high definition or
// standard, each capped at a width and scaled to keep the screen's aspect.
#include <optional>

#include "platform/component.h"
#include "platform/singleton.h"

namespace tilefall {

class CheckScreenAPI : public platform::SingletonMono<CheckScreenAPI> {
 public:
  static constexpr int HD_WIDTH = 720;
  static constexpr int HD_HEIGHT = 1280;
  static constexpr int SD_WIDTH = 720;
  static constexpr int SD_HEIGHT = 1280;
  static constexpr int TOTAL_PROCESSOR_REQUIRE = 5000;
  static constexpr int MAX_TEXTURE_REQUIRE = 2048;

  void ResolutionHD();
  void ResolutionSD();
  // Screens wider than maxWidth are brought down to it, the height following the
  // aspect (snapped to defaultHeight within 3 pixels); applied at the end of the frame.
  void CheckScreenReference(int maxWidth, int defaultHeight);

  // The size CheckScreenReference picks for a screen; nothing when it stays as it is.
  struct Size {
    int width;
    int height;
  };
  static std::optional<Size> ReferenceSize(int screenWidth, int screenHeight, int maxWidth, int defaultHeight);
};

}  // namespace tilefall
