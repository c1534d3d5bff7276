/*
 * Pacing switches off for good after eight short frames in a row; one frame at or above the bound
 * restarts the count.
 */
#include "platform/display_pacing.h"

namespace tilefall::platform {

// At 60 Hz the bound is 0.75 / 60 = 12.5 ms; at rate 0, 5 ms.
DisplayPacing::DisplayPacing(bool vsyncReported, int refreshRate)
    : shortestPacedFrame_(refreshRate > 0 ? kPacedShare / refreshRate : 1 / kFastestRefreshRate),
      paces_(vsyncReported) {}

void DisplayPacing::OnPacedFrame(double seconds) {
  if (!paces_) return;
  shortInARow_ = seconds < shortestPacedFrame_ ? shortInARow_ + 1 : 0;
  if (shortInARow_ >= kShortFramesInARow) paces_ = false;
}

}  // namespace tilefall::platform
