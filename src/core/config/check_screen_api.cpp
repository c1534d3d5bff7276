/*
 * Caps the screen's width and derives the height in a pure calculation, then hands any resulting
 * size to a routine that sets the resolution once the current frame has ended.
 */
#include "core/config/check_screen_api.h"

#include <cmath>
#include <cstdlib>

#include "platform/routine.h"
#include "platform/screen.h"

namespace tilefall {
namespace {

platform::Routine ApplyAtEndOfFrame(int width, int height) {
  co_await platform::EndOfFrame();
  platform::Screen::SetResolution(width, height, true);
}

}  // namespace

void CheckScreenAPI::ResolutionHD() { CheckScreenReference(HD_WIDTH, HD_HEIGHT); }
void CheckScreenAPI::ResolutionSD() { CheckScreenReference(SD_WIDTH, SD_HEIGHT); }

std::optional<CheckScreenAPI::Size> CheckScreenAPI::ReferenceSize(int screenWidth, int screenHeight, int maxWidth,
                                                                  int defaultHeight) {
  // Leaving here also keeps a zero width out of the division below, even for a negative maxWidth.
  if (screenWidth <= maxWidth || screenWidth <= 0) return std::nullopt;
  // Single precision, to the nearest integer with halves going to the even neighbour.
  const float scaled = static_cast<float>(screenHeight) * static_cast<float>(maxWidth) / static_cast<float>(screenWidth);
  int height = static_cast<int>(std::nearbyint(scaled));
  // With maxWidth 720 and defaultHeight 1280, a 1080x1916 screen scales to 1277.33, rounds to 1277
  // and becomes 1280; 1080x2400 gives 1600 and stays.
  if (std::abs(height - defaultHeight) <= 3) height = defaultHeight;
  return Size{maxWidth, height};
}

void CheckScreenAPI::CheckScreenReference(int maxWidth, int defaultHeight) {
  const auto size = ReferenceSize(platform::Screen::width(), platform::Screen::height(), maxWidth, defaultHeight);
  if (!size) return;
  StartRoutine(ApplyAtEndOfFrame(size->width, size->height));
}

}  // namespace tilefall
