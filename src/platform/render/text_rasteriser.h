#pragma once
// Turns a label's text into pixels: breaks it into lines (at line breaks, and at
// spaces to fit a wrap width), puts each line's runs in visual order with
// libfribidi (right-to-left runs shaped right to left by SDL_ttf's HarfBuzz),
// takes characters the chosen font lacks from the fallback fonts, and draws an
// outline under the glyphs when asked. The result is one surface, lines aligned
// within it.
#include <SDL.h>

#include <string>

#include "platform/ui/ui_label.h"

namespace tilefall::platform {

class FontCache;

struct TextStyle {
  std::string font;  // resolved font file
  int pixelSize = 20;
  int outline = 0;  // pixels
  SDL_Color fill{255, 255, 255, 255};
  SDL_Color outlineColor{0, 0, 0, 255};
  int wrapWidth = 0;  // pixels; 0: lines are not wrapped
  UILabel::Alignment alignment = UILabel::Alignment::Center;
};

// A new ARGB surface the caller frees; null for text that draws nothing.
SDL_Surface* RasteriseText(FontCache& fonts, const std::string& text, const TextStyle& style);

}  // namespace tilefall::platform
