/*
 * Keeps one screen size for all roots and derives the UI scale from it on every call, so a new
 * size takes effect at once. Waking a root brings the event system into being.
 */
#include "platform/ui/ui_root.h"

#include <string>

#include "platform/debug.h"
#include "platform/singleton.h"
#include "platform/ui/ui_event_system.h"

namespace tilefall::platform {
namespace {

// A singleton so that a world reset brings the default size back.
struct ScreenSize : Singleton<ScreenSize> {
  int32_t width = UIRoot::kDesignWidth;
  int32_t height = UIRoot::kDesignHeight;
};

}  // namespace

void UIRoot::SetScreenSize(int32_t width, int32_t height) {
  // Both sizes are later used as divisors, so zero must not get in.
  if (width <= 0 || height <= 0) {
    Debug::LogError("Screen size " + std::to_string(width) + " x " + std::to_string(height) +
                    " is not usable; the UI keeps its size");
    return;
  }
  ScreenSize::Instance().width = width;
  ScreenSize::Instance().height = height;
}

int32_t UIRoot::screenWidth() { return ScreenSize::Instance().width; }
int32_t UIRoot::screenHeight() { return ScreenSize::Instance().height; }

// A 720 x 1600 screen gives 1080 x 1600 / 720 = 2400 units, and 2400 / 1600 = 1.5 units per pixel.
float UIRoot::activeHeight() const {
  return static_cast<float>(static_cast<double>(kDesignWidth) * screenHeight() / screenWidth());
}

void UIRoot::Awake() { UIEventSystem::Instance(); }

float UIRoot::pixelSizeAdjustment() const { return activeHeight() / static_cast<float>(screenHeight()); }

}  // namespace tilefall::platform
