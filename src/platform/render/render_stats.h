#pragma once
// Running counts of the renderer's work, read by tests and benchmarks (take the
// difference over the frames of interest).
#include <cstdint>

namespace tilefall::platform {

struct RenderStats {
  int64_t frames = 0;
  int64_t rasterisations = 0;  // texts and glyph atlases turned into pixels
  int64_t rasterisedAhead = 0; // of those, made ahead of the frame that first shows them
  int64_t uploads = 0;         // textures made from pixels (text, atlases, pictures)
  int64_t spritesDrawn = 0;
  int64_t labelsDrawn = 0;
  int64_t particlesDrawn = 0;
  int64_t culled = 0;          // widgets skipped as off screen
  int64_t clears = 0;          // clears and background fills drawn (the bars, the empty screen, cameras)
  int64_t clearsSkipped = 0;   // the same left out because an opaque picture drawn first covers them
};

}  // namespace tilefall::platform
