#pragma once
// Where a label's letters are drawn, in window pixels: the text rasterised as the
// label painter does (its font, size, wrap width, outline), placed in the label's
// box by its alignment, narrowed when it shrinks to fit, then cut to the pixels
// its letters cover (a line's box holds room above and below them, a wrapped
// text's the whole wrap width). Kept per text and look, so a text seen in many
// cases is rasterised once.
#include <map>
#include <memory>
#include <string>

#include "gallery/drawn_case.h"
#include "platform/math.h"

namespace tilefall::platform {
class FontCache;
class UILabel;
}  // namespace tilefall::platform

namespace tilefall::gallery {

class LabelExtents {
 public:
  LabelExtents();
  ~LabelExtents();

  // The font file `label` is drawn in now.
  const std::string& FontOf(const platform::UILabel& label);
  // `label`'s text as the painter draws it at `pixelsPerUnit` with the object's `scale`.
  DrawnText Drawn(const platform::UILabel& label, float pixelsPerUnit, platform::Vector2 scale);
  // The text's rectangle for `label` whose box centre is at `centre` (window
  // pixels), drawn at `pixelsPerUnit` with the object's `scale`.
  PixelRect TextRect(const platform::UILabel& label, platform::Vector2 centre, float pixelsPerUnit,
                     platform::Vector2 scale);

 private:
  struct Size {
    int width = 0, height = 0;  // the rasterised text
    PixelRect ink;              // its letters within it
  };
  Size Measure(const platform::UILabel& label, float pixelsPerUnit);

  std::unique_ptr<platform::FontCache> fonts_;
  std::map<std::string, Size> sizes_;
};

}  // namespace tilefall::gallery
