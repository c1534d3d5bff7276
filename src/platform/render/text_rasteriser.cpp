#include "platform/render/text_rasteriser.h"

#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <vector>

#include "platform/render/font_cache.h"

namespace tilefall::platform {
namespace {

// --- Characters ---

struct Codepoints {
  std::vector<FriBidiChar> chars;
  std::vector<size_t> offsets;  // byte offset of each character; one more at the end
};

// UTF-8 to code points; a broken sequence reads as U+FFFD and goes on.
Codepoints Decode(const std::string& text, size_t begin, size_t end) {
  Codepoints out;
  size_t i = begin;
  while (i < end) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    FriBidiChar cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = length > 0 && i + length <= end;
    for (int k = 1; ok && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      ok = (next >> 6) == 2;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.offsets.push_back(i);
    out.chars.push_back(ok ? cp : 0xFFFD);
    i += ok ? length : 1;
  }
  out.offsets.push_back(end);
  return out;
}

bool IsArabic(FriBidiChar c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}
bool IsHebrew(FriBidiChar c) { return c >= 0x0590 && c <= 0x05FF; }

// --- Runs of one direction and one font ---

struct Run {
  size_t begin, end;  // byte range in the text
  int level;          // odd: right to left
  TTF_Font* font;
  const char* script;
};

// The chosen font first, then the fallbacks, by file and open at the text's size.
struct Fonts {
  std::vector<std::string> files;
  std::vector<TTF_Font*> open;
  TTF_Font* primary() const { return open[0]; }
  size_t IndexOf(TTF_Font* font) const {
    return static_cast<size_t>(std::find(open.begin(), open.end(), font) - open.begin());
  }
  TTF_Font* For(FriBidiChar c) const {
    if (c < 0x80 || TTF_GlyphIsProvided32(open[0], c)) return open[0];
    for (TTF_Font* f : open)
      if (TTF_GlyphIsProvided32(f, c)) return f;
    return open[0];  // drawn as the font's missing-glyph box
  }
};

// The runs of one line in visual (left to right) order.
std::vector<Run> VisualRuns(const std::string& text, size_t begin, size_t end, const Fonts& fonts) {
  std::vector<Run> runs;
  const Codepoints cps = Decode(text, begin, end);
  const auto n = static_cast<FriBidiStrIndex>(cps.chars.size());
  if (n == 0) return runs;
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  fribidi_get_bidi_types(cps.chars.data(), n, types.data());
  fribidi_get_bracket_types(cps.chars.data(), n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong character
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()))
    std::fill(levels.begin(), levels.end(), FriBidiLevel{0});

  TTF_Font* lastFont = fonts.primary();
  for (FriBidiStrIndex i = 0; i < n; ++i) {
    const FriBidiChar c = cps.chars[i];
    // Spaces and marks stay in the font of the text around them.
    TTF_Font* font = (c == ' ' || FRIBIDI_IS_NEUTRAL(types[i])) ? lastFont : fonts.For(c);
    lastFont = font;
    const char* script = IsArabic(c) ? "Arab" : IsHebrew(c) ? "Hebr" : nullptr;
    if (!runs.empty() && runs.back().level == levels[i] && runs.back().font == font) {
      runs.back().end = cps.offsets[i + 1];
      if (script && !runs.back().script) runs.back().script = script;
      continue;
    }
    runs.push_back({cps.offsets[i], cps.offsets[i + 1], levels[i], font, script});
  }
  // Reverse every stretch at or above each level, highest first (the bidi rule L2).
  int highest = 0, lowestOdd = 1000;
  for (const Run& r : runs) {
    highest = std::max(highest, r.level);
    if (r.level % 2 == 1) lowestOdd = std::min(lowestOdd, r.level);
  }
  for (int level = highest; level >= lowestOdd; --level) {
    for (size_t i = 0; i < runs.size();) {
      if (runs[i].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < runs.size() && runs[j].level >= level) ++j;
      std::reverse(runs.begin() + static_cast<long>(i), runs.begin() + static_cast<long>(j));
      i = j;
    }
  }
  return runs;
}

void PrepareFont(const Run& run) {
  TTF_SetFontDirection(run.font, run.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(run.font, run.script ? run.script : "Latn");
}

int RunWidth(const std::string& text, const Run& run) {
  if (!run.font || run.end <= run.begin) return 0;
  PrepareFont(run);
  int w = 0, h = 0;
  const std::string piece = text.substr(run.begin, run.end - run.begin);
  return TTF_SizeUTF8(run.font, piece.c_str(), &w, &h) == 0 ? w : 0;
}

int LineWidth(const std::string& text, size_t begin, size_t end, const Fonts& fonts) {
  int width = 0;
  for (const Run& run : VisualRuns(text, begin, end, fonts)) width += RunWidth(text, run);
  return width;
}

// --- Lines ---

struct Line {
  size_t begin, end;
};

// Breaks at line breaks, then at the last space that keeps a line within the
// wrap width (a word longer than the width gets a line of its own).
std::vector<Line> BreakLines(const std::string& text, int wrapWidth, const Fonts& fonts) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string::npos) stop = text.size();
    size_t lineStart = start;
    while (wrapWidth > 0 && LineWidth(text, lineStart, stop, fonts) > wrapWidth) {
      size_t cut = std::string::npos;
      for (size_t space = text.find(' ', lineStart); space != std::string::npos && space < stop;
           space = text.find(' ', space + 1)) {
        if (space > lineStart && LineWidth(text, lineStart, space, fonts) <= wrapWidth) cut = space;
        else break;
      }
      if (cut == std::string::npos) {
        cut = text.find(' ', lineStart);
        if (cut == std::string::npos || cut >= stop) break;
      }
      lines.push_back({lineStart, cut});
      lineStart = cut + 1;
    }
    lines.push_back({lineStart, stop});
    start = stop + 1;
  }
  return lines;
}

SDL_Surface* NewSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0);
  return s;
}

// Draws one run at (x, y) of `target`: the outline first, then the glyphs on it.
int DrawRun(SDL_Surface* target, const std::string& text, const Run& run, int x, int y, const TextStyle& style,
            FontCache& cache, const Fonts& fonts) {
  if (!run.font || run.end <= run.begin) return 0;
  const std::string piece = text.substr(run.begin, run.end - run.begin);
  PrepareFont(run);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(run.font, piece.c_str(), style.fill);
  if (!glyphs) return 0;
  const int width = glyphs->w;
  if (style.outline > 0) {
    // The same font (by file) opened with an outline.
    const size_t index = fonts.IndexOf(run.font);
    TTF_Font* outlined = index < fonts.files.size() ? cache.Get(fonts.files[index], style.pixelSize, style.outline) : nullptr;
    if (outlined) {
      TTF_SetFontDirection(outlined, run.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
      TTF_SetFontScriptName(outlined, run.script ? run.script : "Latn");
      if (SDL_Surface* edge = TTF_RenderUTF8_Blended(outlined, piece.c_str(), style.outlineColor)) {
        SDL_SetSurfaceBlendMode(edge, SDL_BLENDMODE_NONE);
        SDL_Rect at{x - style.outline, y - style.outline, edge->w, edge->h};
        SDL_BlitSurface(edge, nullptr, target, &at);
        SDL_FreeSurface(edge);
      }
    }
  }
  SDL_SetSurfaceBlendMode(glyphs, style.outline > 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  SDL_Rect at{x, y, glyphs->w, glyphs->h};
  SDL_BlitSurface(glyphs, nullptr, target, &at);
  SDL_FreeSurface(glyphs);
  return width;
}

}  // namespace

SDL_Surface* RasteriseText(FontCache& fontCache, const std::string& text, const TextStyle& style) {
  if (text.empty()) return nullptr;
  Fonts fonts;
  TTF_Font* primary = fontCache.Get(style.font, style.pixelSize);
  if (!primary) return nullptr;
  fonts.files.push_back(style.font);
  fonts.open.push_back(primary);
  // The fallbacks only for a text the chosen font cannot show whole: each is a
  // face of its own at every size (two of them whole CJK sets), megabytes that
  // a text in the chosen font's script never needs.
  const Codepoints all = Decode(text, 0, text.size());
  const bool whole = std::all_of(all.chars.begin(), all.chars.end(),
                                 [primary](FriBidiChar c) { return c < 0x80 || TTF_GlyphIsProvided32(primary, c); });
  if (!whole)
    for (const std::string& file : fontCache.table().fallbacks()) {
      TTF_Font* f = fontCache.Get(file, style.pixelSize);
      if (!f || std::find(fonts.open.begin(), fonts.open.end(), f) != fonts.open.end()) continue;
      fonts.files.push_back(file);
      fonts.open.push_back(f);
    }

  const std::vector<Line> lines = BreakLines(text, style.wrapWidth, fonts);
  std::vector<std::vector<Run>> runs;
  std::vector<int> widths;
  int blockWidth = style.wrapWidth;
  for (const Line& line : lines) {
    runs.push_back(VisualRuns(text, line.begin, line.end, fonts));
    int w = 0;
    for (const Run& r : runs.back()) w += RunWidth(text, r);
    widths.push_back(w);
    blockWidth = std::max(blockWidth, w);
  }
  if (blockWidth <= 0) return nullptr;
  const int lineHeight = TTF_FontLineSkip(primary);
  const int pad = style.outline;
  SDL_Surface* block = NewSurface(blockWidth + 2 * pad, lineHeight * static_cast<int>(lines.size()) + 2 * pad);
  if (!block) return nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    int x = pad;
    if (style.alignment == UILabel::Alignment::Center) x += (blockWidth - widths[i]) / 2;
    if (style.alignment == UILabel::Alignment::Right) x += blockWidth - widths[i];
    const int y = pad + static_cast<int>(i) * lineHeight;
    for (const Run& run : runs[i])
      x += DrawRun(block, text, run, x, y, style, fontCache, fonts);
  }
  return block;
}

}  // namespace tilefall::platform
