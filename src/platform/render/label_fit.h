#pragma once
// A label as it is drawn at a pixel scale: the text it shows (its own, or cut
// with "…"), how large, whether it was shrunk, cut or wrapped, and which of its
// characters no font of its chain has. The label painter draws what this says
// and the screen checks read it, so the two cannot disagree.
#include <string>
#include <vector>

#include "platform/render/text_rasteriser.h"
#include "platform/ui/ui_label.h"

namespace tilefall::platform {

class FontCache;

// The look `label` is rasterised in at `pixelsPerUnit`: all but its font
// (which LabelStyle resolves too), so that a frame copies no string.
TextStyle LabelLook(const UILabel& label, float pixelsPerUnit);
TextStyle LabelStyle(FontCache& fonts, const UILabel& label, float pixelsPerUnit);

// The fraction of its size a line `width` pixels wide is drawn at in a box
// `box` pixels wide, by `label`'s fit: 1 when it fits or the label neither
// shrinks nor has a box; 0 when even its floor size is too wide and it is cut.
float FitScale(const UILabel& label, float width, float box);

// The text a ShrinkThenCut label shows and the scale it is drawn at.
struct FittedText {
  std::string text;  // the label's text, or its start cut with "…"
  float scale = 1;
  bool cut = false;
  TextMeasure measure;  // of `text` at the style's full size (left empty when not needed)
};
// `text` in `style` fitted to `box` pixels by `label`'s fit; measures only when
// the label can shrink or be cut, and a label that wraps is left as it is.
FittedText FitText(FontCache& fonts, const UILabel& label, const std::string& text, const TextStyle& style, float box);

struct LabelFit {
  std::string text;  // as drawn
  TextStyle style;
  bool digitGlyphs = false;  // drawn glyph by glyph from the digit atlas
  // Of the drawn text at the style's full size, in pixels.
  int textWidth = 0, textHeight = 0;  // the drawn picture, outline included
  int lineWidth = 0;                  // the widest line's glyphs
  int bodyHeight = 0;                 // text_rasteriser.h's TextMeasure::bodyHeight
  int lines = 0;
  float scale = 1;                    // it is drawn at this fraction of that size
  float boxWidth = 0, boxHeight = 0;  // the label's box in pixels (0: none on that axis)
  bool shrunk = false, cut = false, wrapped = false;
  std::vector<char32_t> missing;      // characters of the label's text no font of its chain has, once each

  float drawnWidth() const { return textWidth * scale; }
  float drawnHeight() const { return textHeight * scale; }
  // Whether the drawn glyphs pass the box's width, or its height (lines one em
  // high, the line spacing between them counted).
  bool TooWide() const;
  bool TooTall() const;
};

// `label` measured as the painter draws it at `pixelsPerUnit` (the object's
// scale aside: it scales text and box alike).
LabelFit FitLabel(FontCache& fonts, const UILabel& label, float pixelsPerUnit);

}  // namespace tilefall::platform
