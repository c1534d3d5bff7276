/*
 * Fits the design screen into an output and converts points between the two. Fit works out one
 * scale and a centred whole-pixel rectangle, and the two conversions use only that stored
 * rectangle, so they undo each other. Design points count y upwards from the bottom and output
 * points count it downwards from the top, so both directions flip y.
 */
#include "platform/render/design_viewport.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"

namespace tilefall::platform {

DesignViewport DesignViewport::Fit(int outputWidth, int outputHeight, int designWidth, int designHeight) {
  DesignViewport v;
  v.outputWidth = std::max(0, outputWidth);
  v.outputHeight = std::max(0, outputHeight);
  v.designWidth = std::max(1, designWidth);
  v.designHeight = std::max(1, designHeight);
  // The smaller ratio wins, so neither side overflows. For a 1080 x 1920 design in a 1920 x 1080
  // output the ratios are 1.78 and 0.5625; at 0.5625 the picture is 608 x 1080 (607.5 rounded up)
  // with x = 656 and y = 0.
  v.scale = std::min(static_cast<float>(v.outputWidth) / v.designWidth,
                     static_cast<float>(v.outputHeight) / v.designHeight);
  // Whole pixels, so the bars and the picture meet on a pixel edge.
  v.width = std::min(v.outputWidth, static_cast<int>(std::lround(v.designWidth * v.scale)));
  v.height = std::min(v.outputHeight, static_cast<int>(std::lround(v.designHeight * v.scale)));
  v.x = (v.outputWidth - v.width) / 2;
  v.y = (v.outputHeight - v.height) / 2;
  return v;
}

DesignViewport DesignViewport::FitScreen(int outputWidth, int outputHeight) {
  return Fit(outputWidth, outputHeight, Camera::screenWidth(), Camera::screenHeight());
}

Vector2 DesignViewport::OutputToDesign(Vector2 output) const {
  if (empty()) return {};
  // Taken from the rounded width, not from `scale`, so the rectangle's edges map exactly to 0 and
  // designWidth: 608 / 1080 rather than 0.5625.
  const float sx = static_cast<float>(width) / designWidth;
  const float sy = static_cast<float>(height) / designHeight;
  return {(output.x - x) / sx, designHeight - (output.y - y) / sy};
}

Vector2 DesignViewport::DesignToOutput(Vector2 design) const {
  const float sx = static_cast<float>(width) / designWidth;
  const float sy = static_cast<float>(height) / designHeight;
  return {x + design.x * sx, y + (designHeight - design.y) * sy};
}

}  // namespace tilefall::platform
