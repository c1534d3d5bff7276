#include "platform/render/text_rasteriser.h"

#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/font_cache.h"
#include "platform/render/font_chain.h"
#include "platform/render/utf8_text.h"

namespace tilefall::platform {
namespace {

bool IsArabic(FriBidiChar c) {
  return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF) ||
         (c >= 0xFE70 && c <= 0xFEFF);
}
bool IsHebrew(FriBidiChar c) { return c >= 0x0590 && c <= 0x05FF; }

// --- Runs of one direction and one font ---

struct Run {
  size_t begin, end;  // byte range in the text
  int level;          // odd: right to left
  const SizedFont* font;
  // Null until a character of a recognised script turns up; PrepareFont then falls back to "Latn".
  const char* script;
};

// The runs of one line in visual (left to right) order.
std::vector<Run> VisualRuns(const std::string& text, size_t begin, size_t end, FontChain& fonts) {
  std::vector<Run> runs;
  const Codepoints cps = DecodeUtf8(text, begin, end);
  const auto n = static_cast<FriBidiStrIndex>(cps.chars.size());
  if (n == 0) return runs;
  static_assert(sizeof(FriBidiChar) == sizeof(uint32_t));
  const auto* chars = reinterpret_cast<const FriBidiChar*>(cps.chars.data());
  std::vector<FriBidiCharType> types(n);
  std::vector<FriBidiBracketType> brackets(n);
  std::vector<FriBidiLevel> levels(n);
  fribidi_get_bidi_types(chars, n, types.data());
  fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong character
  if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()))
    std::fill(levels.begin(), levels.end(), FriBidiLevel{0});

  const SizedFont* lastFont = fonts.primary();
  for (FriBidiStrIndex i = 0; i < n; ++i) {
    const FriBidiChar c = cps.chars[i];
    // Spaces, punctuation and combining marks stay in the font of the text before
    // them while it has them, so that a run is not broken around each of them.
    const bool follows = c == ' ' || FRIBIDI_IS_NEUTRAL(types[i]) || types[i] == FRIBIDI_TYPE_NSM;
    const SizedFont* font =
        follows && (FontChain::IsInvisible(c) || lastFont->Provides(c)) ? lastFont : fonts.For(c);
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

// The run's font at its size and outline, set to the run's direction and script.
TTF_Font* PrepareFont(const Run& run, const SizedFont& sized) {
  TTF_Font* font = sized.Use();
  TTF_SetFontDirection(font, run.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(font, run.script ? run.script : "Latn");
  return font;
}

int RunWidth(const std::string& text, const Run& run) {
  if (!run.font || run.end <= run.begin) return 0;
  TTF_Font* font = PrepareFont(run, *run.font);
  int w = 0, h = 0;
  const std::string piece = text.substr(run.begin, run.end - run.begin);
  return TTF_SizeUTF8(font, piece.c_str(), &w, &h) == 0 ? w : 0;
}

int LineWidth(const std::string& text, size_t begin, size_t end, FontChain& fonts) {
  int width = 0;
  for (const Run& run : VisualRuns(text, begin, end, fonts)) width += RunWidth(text, run);
  return width;
}

// --- Lines ---

struct Line {
  size_t begin, end;
};

// Chinese and Japanese are written without spaces: a line may break between
// any two of their characters, but not before closing marks, small kana and the
// prolonged sound mark, nor after opening brackets.
bool IsCjk(uint32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0x3400 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
bool NoBreakBefore(uint32_t c) {
  static constexpr char32_t kClosing[] =
      U"、。，．・：；？！ー」』）〕］｝〉》】ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶゝゞヽヾ々)]},.:;!?%";
  return std::char_traits<char32_t>::find(kClosing, std::size(kClosing) - 1, c) != nullptr;
}
bool NoBreakAfter(uint32_t c) {
  static constexpr char32_t kOpening[] = U"「『（〔［｛〈《【([{";
  return std::char_traits<char32_t>::find(kOpening, std::size(kOpening) - 1, c) != nullptr;
}

// Where a line may end, and where the next then starts (past a space, which is
// dropped at the break).
struct BreakAt {
  size_t end, next;
};

std::vector<BreakAt> BreakOpportunities(const std::string& text, size_t begin, size_t end) {
  std::vector<BreakAt> breaks;
  const Codepoints cps = DecodeUtf8(text, begin, end);
  for (size_t i = 1; i < cps.chars.size(); ++i) {
    const uint32_t before = cps.chars[i - 1], c = cps.chars[i];
    if (c == ' ') {
      if (before != ' ') breaks.push_back({cps.offsets[i], cps.offsets[i + 1]});
    } else if (before == ' ') {
      if (!breaks.empty() && breaks.back().next == cps.offsets[i - 1] + 1) breaks.back().next = cps.offsets[i];
    } else if ((IsCjk(before) || IsCjk(c)) && !NoBreakBefore(c) && !NoBreakAfter(before)) {
      breaks.push_back({cps.offsets[i], cps.offsets[i]});
    }
  }
  return breaks;
}

// Breaks at line breaks, then at the last opportunity that keeps a line within
// the wrap width (a word longer than the width gets a line of its own).
std::vector<Line> BreakLines(const std::string& text, int wrapWidth, FontChain& fonts) {
  std::vector<Line> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t stop = text.find('\n', start);
    if (stop == std::string::npos) stop = text.size();
    size_t lineStart = start;
    while (wrapWidth > 0 && LineWidth(text, lineStart, stop, fonts) > wrapWidth) {
      const std::vector<BreakAt> breaks = BreakOpportunities(text, lineStart, stop);
      if (breaks.empty()) break;
      // Widths grow with the line: the last break that fits, by halving.
      long fits = -1, over = static_cast<long>(breaks.size());
      while (over - fits > 1) {
        const long mid = (fits + over) / 2;
        if (LineWidth(text, lineStart, breaks[static_cast<size_t>(mid)].end, fonts) <= wrapWidth) fits = mid;
        else over = mid;
      }
      const BreakAt cut = breaks[static_cast<size_t>(std::max(fits, 0L))];
      lines.push_back({lineStart, cut.end});
      lineStart = cut.next;
    }
    lines.push_back({lineStart, stop});
    start = stop + 1;
  }
  return lines;
}

// --- Laying out ---

// One line: its runs in visual order, and one baseline for all of them.
struct LaidLine {
  std::vector<Run> runs;
  int width = 0;
  int ascent = 0;  // the baseline below the line's top
  int height = 0;
};

struct LaidText {
  std::vector<LaidLine> lines;
  int blockWidth = 0;  // the widest line, or the wrap width when wider
  int widestLine = 0;
  int height = 0;
};

LaidText LayOut(const std::string& text, const TextStyle& style, FontChain& fonts) {
  LaidText laid;
  const SizedFont* primary = fonts.primary();
  laid.blockWidth = style.wrapWidth;
  for (const Line& line : BreakLines(text, style.wrapWidth, fonts)) {
    LaidLine out;
    out.runs = VisualRuns(text, line.begin, line.end, fonts);
    // The chosen font's line spacing at least, so that lines of one label keep
    // one height whichever fonts they draw from; a taller fallback widens it.
    int ascent = TTF_FontAscent(primary->Use()), descent = -TTF_FontDescent(primary->Use());
    for (const Run& r : out.runs) {
      out.width += RunWidth(text, r);
      if (!r.font) continue;
      ascent = std::max(ascent, TTF_FontAscent(r.font->Use()));
      descent = std::max(descent, -TTF_FontDescent(r.font->Use()));
    }
    out.ascent = ascent;
    out.height = std::max(TTF_FontLineSkip(primary->Use()), ascent + descent);
    laid.blockWidth = std::max(laid.blockWidth, out.width);
    laid.widestLine = std::max(laid.widestLine, out.width);
    laid.height += out.height;
    laid.lines.push_back(std::move(out));
  }
  return laid;
}

// Sizes are raised to at least 1 by 1 and the surface starts fully transparent. Null when SDL
// can't create it; otherwise the caller owns it.
SDL_Surface* NewSurface(int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0);
  return s;
}

// Draws one run with its baseline at `baseline` of `target`, starting at x: the
// outline first, then the glyphs on it.
int DrawRun(SDL_Surface* target, const std::string& text, const Run& run, int x, int baseline, const TextStyle& style,
            FontCache& cache, const FontChain& fonts) {
  if (!run.font || run.end <= run.begin) return 0;
  const std::string piece = text.substr(run.begin, run.end - run.begin);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(PrepareFont(run, *run.font), piece.c_str(), style.fill);
  if (!glyphs) return 0;
  const int width = glyphs->w;
  const int y = baseline - TTF_FontAscent(run.font->Use());
  if (style.outline > 0) {
    // The same font (by file) opened with an outline.
    const std::string& file = fonts.FileOf(run.font);
    const SizedFont* outlined = file.empty() ? nullptr : cache.Get(file, style.pixelSize, style.outline);
    if (outlined) {
      if (SDL_Surface* edge = TTF_RenderUTF8_Blended(PrepareFont(run, *outlined), piece.c_str(), style.outlineColor)) {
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
  FontChain fonts(fontCache, style.font, style.pixelSize);
  if (!fonts.primary()) return nullptr;
  const LaidText laid = LayOut(text, style, fonts);
  if (laid.blockWidth <= 0) return nullptr;
  const int pad = style.outline;
  SDL_Surface* block = NewSurface(laid.blockWidth + 2 * pad, laid.height + 2 * pad);
  if (!block) return nullptr;
  int top = pad;
  for (const LaidLine& line : laid.lines) {
    int x = pad;
    if (style.alignment == UILabel::Alignment::Center) x += (laid.blockWidth - line.width) / 2;
    if (style.alignment == UILabel::Alignment::Right) x += laid.blockWidth - line.width;
    for (const Run& run : line.runs) x += DrawRun(block, text, run, x, top + line.ascent, style, fontCache, fonts);
    top += line.height;
  }
  return block;
}

TextMeasure MeasureText(FontCache& fontCache, const std::string& text, const TextStyle& style) {
  TextMeasure measure;
  if (text.empty()) return measure;
  FontChain fonts(fontCache, style.font, style.pixelSize);
  if (!fonts.primary()) return measure;
  const LaidText laid = LayOut(text, style, fonts);
  if (laid.blockWidth <= 0) return measure;
  measure.outline = style.outline;
  measure.width = laid.blockWidth + 2 * style.outline;
  measure.height = laid.height + 2 * style.outline;
  measure.widestLine = laid.widestLine;
  measure.lines = static_cast<int>(laid.lines.size());
  measure.bodyHeight = laid.height - laid.lines.back().height + style.pixelSize;
  return measure;
}

}  // namespace tilefall::platform
