#include "platform/render/digit_glyphs.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/render/font_cache.h"
#include "platform/render/font_chain.h"

namespace tilefall::platform {

DigitGlyphs MeasureDigitGlyphs(FontChain& fonts, int outline) {
  DigitGlyphs glyphs;
  const SizedFont* primary = fonts.primary();
  if (!primary) return glyphs;
  // One baseline for glyphs of several fonts, and the cell as tall as a line of
  // text in the same chain (text_rasteriser.cpp), so a number sits where a text
  // in the same label would.
  int ascent = TTF_FontAscent(primary->Use()), descent = -TTF_FontDescent(primary->Use());
  // Signs and spaces from the digits' font while it has them, as a text keeps
  // them in the font of the run they stand in: "720 x 1280" is one font's.
  const SizedFont* digits = fonts.For('0');
  for (int i = 0; i < kDigitGlyphCount; ++i) {
    const Uint32 ch = static_cast<unsigned char>(kDigitGlyphChars[i]);
    const SizedFont* font = digits->Provides(ch) ? digits : fonts.For(ch);
    glyphs.font[i] = font;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font->Use(), ch, &minx, &maxx, &miny, &maxy, &advance);
    glyphs.advance[i] = advance;
    ascent = std::max(ascent, TTF_FontAscent(font->Use()));
    descent = std::max(descent, -TTF_FontDescent(font->Use()));
  }
  glyphs.pad = std::max(0, outline);
  glyphs.ascent = ascent;
  glyphs.height = std::max(TTF_FontLineSkip(primary->Use()), ascent + descent) + 2 * glyphs.pad;
  return glyphs;
}

bool IsDigitGlyphText(std::string_view text) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return DigitGlyphIndex(c) >= 0; });
}

int DigitGlyphIndex(char c) {
  if (c == '\0') return -1;
  const char* at = std::strchr(kDigitGlyphChars, c);
  return at ? static_cast<int>(at - kDigitGlyphChars) : -1;
}

int DigitTextWidth(const DigitGlyphs& glyphs, std::string_view text) {
  int width = 0;
  for (char c : text)
    if (const int i = DigitGlyphIndex(c); i >= 0) width += glyphs.advance[i];
  return width + 2 * glyphs.pad;
}

}  // namespace tilefall::platform
