#pragma once
// Where the design screen (1080 x 1920 unless the cameras' screen size says
// otherwise) sits in an output of any size: scaled to fit whole, centred, with
// bars on the sides its aspect leaves over. The renderer draws through it and
// the window maps touches back through the same numbers, so a click lands on
// what is drawn under it.
#include "platform/math.h"

namespace tilefall::platform {

struct DesignViewport {
  int outputWidth = 0;   // output pixels (a high-DPI window has more than its size in points)
  int outputHeight = 0;
  int designWidth = 0;
  int designHeight = 0;
  float scale = 1;       // output pixels per design pixel
  // The design screen's rectangle in output pixels, top-left origin.
  int x = 0, y = 0, width = 0, height = 0;

  // Fits `designWidth` x `designHeight` into the output. An empty output gives an
  // empty rectangle.
  static DesignViewport Fit(int outputWidth, int outputHeight, int designWidth, int designHeight);
  // Fits the cameras' current screen size.
  static DesignViewport FitScreen(int outputWidth, int outputHeight);

  bool empty() const { return width <= 0 || height <= 0; }
  // Output pixel (top-left origin) to a design screen point (bottom-left origin,
  // as touches and cameras count). Points in the bars fall outside 0..size.
  Vector2 OutputToDesign(Vector2 output) const;
  Vector2 DesignToOutput(Vector2 design) const;
};

}  // namespace tilefall::platform
