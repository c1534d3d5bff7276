#pragma once
// The top of a UI layout. Layouts are made for a 1080 x 1920 portrait screen; the
// width always fits the screen, so the height in UI units follows the screen's
// aspect: activeHeight = 1080 x screen height / screen width. A UI root starts
// the dispatch of pointers to the UI's controls (UIEventSystem).
#include <cstdint>

#include "platform/component.h"

namespace tilefall::platform {

class UIRoot : public Component {
 public:
  static constexpr int32_t kDesignWidth = 1080;
  static constexpr int32_t kDesignHeight = 1920;

  // The screen (window) size in pixels, shared by every root; 1080 x 1920 until set.
  static void SetScreenSize(int32_t width, int32_t height);
  static int32_t screenWidth();
  static int32_t screenHeight();

  // Height of the view in UI units.
  float activeHeight() const;
  // UI units per screen pixel.
  float pixelSizeAdjustment() const;

 protected:
  void Awake() override;
};

}  // namespace tilefall::platform
