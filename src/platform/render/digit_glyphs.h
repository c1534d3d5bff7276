#pragma once
// The characters of numbers (scores, countdowns, counts) that labels draw glyph
// by glyph from one atlas per look, so that a changing number never makes a new
// texture; each character from the first font of the label's chain that has it,
// on one baseline. The painter builds its atlas from these metrics and the
// measurement of a label (label_fit.h) sizes a number with them, so both agree.
#include <string_view>

namespace tilefall::platform {

class FontChain;
class SizedFont;

inline constexpr char kDigitGlyphChars[] = "0123456789+-.,:/%x ";
inline constexpr int kDigitGlyphCount = sizeof(kDigitGlyphChars) - 1;

struct DigitGlyphs {
  const SizedFont* font[kDigitGlyphCount]{};  // the font each character is drawn from
  int advance[kDigitGlyphCount]{};
  int ascent = 0;  // the baseline below the cell's top, outline excluded
  int height = 0;  // of every cell, outline included
  int pad = 0;     // outline pixels on each side of a cell
};

DigitGlyphs MeasureDigitGlyphs(FontChain& fonts, int outline);

// Whether `text` is drawn from the atlas: not empty and every character in it.
bool IsDigitGlyphText(std::string_view text);
// The place of `c` among kDigitGlyphChars; -1 when not there.
int DigitGlyphIndex(char c);
// Pixels `text` (of atlas characters) spans drawn from `glyphs`, outline included.
int DigitTextWidth(const DigitGlyphs& glyphs, std::string_view text);

}  // namespace tilefall::platform
