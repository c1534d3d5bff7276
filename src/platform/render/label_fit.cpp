#include "platform/render/label_fit.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>

#include "platform/math.h"
#include "platform/render/digit_glyphs.h"
#include "platform/render/font_cache.h"
#include "platform/render/font_chain.h"
#include "platform/render/utf8_text.h"

namespace tilefall::platform {
namespace {

constexpr char32_t kEllipsis = 0x2026;
constexpr float kTolerance = 0.5f;  // pixels: rounding, not overflow

SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}

// Whether a cut may fall between `before` and `after`: never between a
// character and the marks, joiners or variation selectors that belong to it.
bool MayCutBetween(uint32_t before, uint32_t after) {
  if (before == 0x200D || after == 0x200C || after == 0x200D) return false;
  if ((after >= 0xFE00 && after <= 0xFE0F) || (after >= 0xE0100 && after <= 0xE01EF)) return false;
  if (after >= 0x1F3FB && after <= 0x1F3FF) return false;  // skin tones
  return fribidi_get_bidi_type(after) != FRIBIDI_TYPE_NSM;
}

bool IsTrailingSpace(uint32_t c) { return c == ' ' || c == '\t' || c == 0x3000 || c == 0xA0; }

// The longest start of `line` that, ended by `ellipsis`, is at most `limit`
// pixels wide at the style's size; the ellipsis alone when no start is. The cut
// is in the logical order, so right-to-left text loses its logical end too, and
// the ellipsis stands where that text ends.
std::string CutLine(FontCache& fonts, const std::string& line, const std::string& ellipsis, const TextStyle& style,
                    float limit) {
  const Codepoints cps = DecodeUtf8(line);
  std::vector<size_t> cuts;  // character counts the start may keep
  for (size_t k = 1; k < cps.chars.size(); ++k)
    if (MayCutBetween(cps.chars[k - 1], cps.chars[k])) cuts.push_back(k);
  auto candidate = [&](size_t keep) {
    while (keep > 0 && IsTrailingSpace(cps.chars[keep - 1])) --keep;
    return keep == 0 ? ellipsis : line.substr(0, cps.offsets[keep]) + ellipsis;
  };
  auto fits = [&](const std::string& text) { return MeasureText(fonts, text, style).width <= limit; };
  // Widths grow with the start kept (shaping aside): the longest start that fits
  // by halving; `best` only ever moves to one that was measured to fit.
  long lo = -1, hi = static_cast<long>(cuts.size());
  while (hi - lo > 1) {
    const long mid = (lo + hi) / 2;
    if (fits(candidate(cuts[static_cast<size_t>(mid)]))) lo = mid;
    else hi = mid;
  }
  return lo < 0 ? ellipsis : candidate(cuts[static_cast<size_t>(lo)]);
}

}  // namespace

TextStyle LabelLook(const UILabel& label, float pixelsPerUnit) {
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize() * pixelsPerUnit)));
  style.outline =
      label.outlineWidth() > 0 ? std::max(1, static_cast<int>(std::lround(label.outlineWidth() * pixelsPerUnit))) : 0;
  style.fill = ToSdl(label.color());
  style.outlineColor = ToSdl(label.outlineColor());
  style.wrapWidth = label.wrap() && label.width() > 0 ? static_cast<int>(label.width() * pixelsPerUnit) : 0;
  style.alignment = label.alignment();
  return style;
}

TextStyle LabelStyle(FontCache& fonts, const UILabel& label, float pixelsPerUnit) {
  TextStyle style = LabelLook(label, pixelsPerUnit);
  style.font = fonts.Resolve(label.fontName());
  return style;
}

float FitScale(const UILabel& label, float width, float box) {
  if (label.fit() == UILabel::Fit::None || label.wrap() || !(box > 0) || width <= box) return 1;
  const float scale = box / width;
  if (label.fit() == UILabel::Fit::Shrink) return scale;
  return scale >= label.fitFloor() ? scale : 0;
}

FittedText FitText(FontCache& fonts, const UILabel& label, const std::string& text, const TextStyle& style, float box) {
  FittedText out;
  out.text = text;
  if (label.fit() == UILabel::Fit::None || style.wrapWidth > 0 || label.wrap() || !(box > 0) || text.empty())
    return out;
  out.measure = MeasureText(fonts, text, style);
  out.scale = FitScale(label, static_cast<float>(out.measure.width), box);
  if (out.scale > 0) return out;

  // Too wide even at the floor size: every line that is gets cut.
  FontChain chain(fonts, style.font, style.pixelSize);
  const std::string ellipsis = chain.Draws(kEllipsis) ? "\u2026" : "...";
  const float limit = box / label.fitFloor();
  out.text.clear();
  for (size_t start = 0; start <= text.size();) {
    size_t stop = text.find('\n', start);
    if (stop == std::string::npos) stop = text.size();
    const std::string line = text.substr(start, stop - start);
    out.text += MeasureText(fonts, line, style).width <= limit ? line : CutLine(fonts, line, ellipsis, style, limit);
    if (stop < text.size()) out.text += '\n';
    start = stop + 1;
  }
  out.cut = true;
  out.scale = label.fitFloor();
  out.measure = MeasureText(fonts, out.text, style);
  return out;
}

bool LabelFit::TooWide() const { return boxWidth > 0 && lineWidth * scale > boxWidth + kTolerance; }
bool LabelFit::TooTall() const { return boxHeight > 0 && bodyHeight * scale > boxHeight + kTolerance; }

LabelFit FitLabel(FontCache& fonts, const UILabel& label, float pixelsPerUnit) {
  LabelFit fit;
  fit.style = LabelStyle(fonts, label, pixelsPerUnit);
  fit.boxWidth = std::max(0.0f, label.width() * pixelsPerUnit);
  fit.boxHeight = std::max(0.0f, label.height() * pixelsPerUnit);
  const std::string& text = label.text();
  if (text.empty()) return fit;

  FontChain chain(fonts, fit.style.font, fit.style.pixelSize);
  for (const uint32_t c : DecodeUtf8(text).chars)
    if (!FontChain::IsInvisible(c) && !chain.Draws(c) &&
        std::find(fit.missing.begin(), fit.missing.end(), static_cast<char32_t>(c)) == fit.missing.end())
      fit.missing.push_back(static_cast<char32_t>(c));

  if (fit.style.wrapWidth == 0 && IsDigitGlyphText(text)) {
    const DigitGlyphs glyphs = MeasureDigitGlyphs(chain, fit.style.outline);
    const int width = DigitTextWidth(glyphs, text);
    const float scale = FitScale(label, static_cast<float>(width), fit.boxWidth);
    if (scale > 0) {  // else it is cut, and drawn as a text
      fit.text = text;
      fit.digitGlyphs = true;
      fit.textWidth = width;
      fit.textHeight = glyphs.height;
      fit.lineWidth = width - 2 * glyphs.pad;
      fit.bodyHeight = fit.style.pixelSize;
      fit.lines = 1;
      fit.scale = scale;
      fit.shrunk = scale < 1;
      return fit;
    }
  }

  FittedText fitted = FitText(fonts, label, text, fit.style, fit.boxWidth);
  const TextMeasure measure =
      fitted.measure.lines > 0 ? fitted.measure : MeasureText(fonts, fitted.text, fit.style);
  fit.text = std::move(fitted.text);
  fit.textWidth = measure.width;
  fit.textHeight = measure.height;
  fit.lineWidth = measure.widestLine;
  fit.bodyHeight = measure.bodyHeight;
  fit.lines = measure.lines;
  fit.scale = fitted.scale;
  fit.cut = fitted.cut;
  fit.shrunk = fitted.scale < 1;
  const int givenLines = 1 + static_cast<int>(std::count(fit.text.begin(), fit.text.end(), '\n'));
  fit.wrapped = fit.style.wrapWidth > 0 && measure.lines > givenLines;
  return fit;
}

}  // namespace tilefall::platform
