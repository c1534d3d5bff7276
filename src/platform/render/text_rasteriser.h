#pragma once
// Turns a label's text into pixels: breaks it into lines (at line breaks, and at
// spaces to fit a wrap width), puts each line's runs in visual order with
// libfribidi (right-to-left runs shaped right to left by SDL_ttf's HarfBuzz),
// draws every character from the first font of its chain that has it (font_chain.h)
// on one baseline per line, and draws an outline under the glyphs when asked. The
// result is one surface, lines aligned within it; MeasureText gives its size
// without drawing it.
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

struct TextMeasure {
  int width = 0, height = 0;  // of the surface RasteriseText makes (0 x 0: none)
  int widestLine = 0;         // the widest line's glyphs, without outline or wrap width
  int lines = 0;
  // The lines' height as a reader sees it: the line spacing of every line but
  // the last, one em (the pixel size) for the last. The line spacing above and
  // below the glyphs of a single line is not counted.
  int bodyHeight = 0;
  int outline = 0;  // pixels of outline around the glyphs, on each side
};
TextMeasure MeasureText(FontCache& fonts, const std::string& text, const TextStyle& style);

}  // namespace tilefall::platform
