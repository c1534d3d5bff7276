/*
 * Finds where a label's letters fall by rasterising its text off screen and scanning the pixels.
 * Measure does this once per text and style and keeps the size and ink; TextRect then scales,
 * aligns and rounds them into window pixels. Drawn takes another path, through FitLabel, and
 * leaves the kept sizes alone. Both paths resolve fonts through the same cache.
 */
#include "gallery/label_extent.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/font_cache.h"
#include "platform/render/label_fit.h"
#include "platform/render/text_rasteriser.h"
#include "platform/ui/ui_label.h"

namespace tilefall::gallery {
namespace {

using platform::UILabel;

platform::TextStyle StyleOf(const UILabel& label, float pixelsPerUnit, const std::string& font) {
  platform::TextStyle style;
  style.font = font;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize() * pixelsPerUnit)));
  style.outline = label.outlineWidth() > 0
                      ? std::max(1, static_cast<int>(std::lround(label.outlineWidth() * pixelsPerUnit)))
                      : 0;
  style.wrapWidth = label.wrap() && label.width() > 0 ? static_cast<int>(label.width() * pixelsPerUnit) : 0;
  style.alignment = label.alignment();
  return style;
}

// The smallest rectangle holding every pixel that is not wholly see-through.
PixelRect InkOf(SDL_Surface* surface) {
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  int left = surface->w, top = surface->h, right = -1, bottom = -1;
  for (int y = 0; y < surface->h; ++y) {
    // Reads each pixel as 32 bits, so the surface must have that depth. Pitch counts bytes and may
    // exceed the row's pixels, hence the byte arithmetic.
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
      if (a == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // `right` keeps its starting -1 when no pixel shows, as with text made of spaces.
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

LabelExtents::LabelExtents() : fonts_(std::make_unique<platform::FontCache>()) {}
LabelExtents::~LabelExtents() = default;

const std::string& LabelExtents::FontOf(const UILabel& label) { return fonts_->Resolve(label.fontName()); }

DrawnText LabelExtents::Drawn(const UILabel& label, float pixelsPerUnit, platform::Vector2 scale) {
  const platform::LabelFit fit = platform::FitLabel(*fonts_, label, pixelsPerUnit);
  DrawnText drawn;
  // A mirrored object has a negative scale; its text still has a positive size.
  drawn.width = static_cast<int>(std::lround(fit.lineWidth * fit.scale * std::fabs(scale.x)));
  drawn.height = static_cast<int>(std::lround(fit.bodyHeight * fit.scale * std::fabs(scale.y)));
  drawn.shrunk = fit.shrunk;
  drawn.cut = fit.cut;
  drawn.wrapped = fit.wrapped;
  drawn.tooWide = fit.TooWide();
  drawn.tooTall = fit.TooTall();
  drawn.missing = fit.missing;
  return drawn;
}

LabelExtents::Size LabelExtents::Measure(const UILabel& label, float pixelsPerUnit) {
  const platform::TextStyle style = StyleOf(label, pixelsPerUnit, FontOf(label));
  // The key holds all that shapes the raster. The object's scale is left out because TextRect
  // applies it afterwards.
  const std::string key = style.font + '\x1f' + std::to_string(style.pixelSize) + ',' + std::to_string(style.outline) +
                          ',' + std::to_string(style.wrapWidth) + ',' +
                          std::to_string(static_cast<int>(style.alignment)) + '\x1f' + label.text();
  if (const auto it = sizes_.find(key); it != sizes_.end()) return it->second;
  Size size;
  if (SDL_Surface* surface = platform::RasteriseText(*fonts_, label.text(), style)) {
    size.width = surface->w;
    size.height = surface->h;
    size.ink = InkOf(surface);
    SDL_FreeSurface(surface);
  }
  // A text that could not be rasterised is kept too, with size zero, and is not tried again.
  return sizes_.emplace(key, size).first->second;
}

PixelRect LabelExtents::TextRect(const UILabel& label, platform::Vector2 centre, float pixelsPerUnit,
                                 platform::Vector2 scale) {
  if (label.text().empty()) return {};
  const Size size = Measure(label, pixelsPerUnit);
  if (size.width <= 0 || size.height <= 0) return {};
  const bool wraps = label.wrap() && label.width() > 0;
  const float boxWidth = label.width() * pixelsPerUnit * std::fabs(scale.x);
  float w = size.width * std::fabs(scale.x), h = size.height * std::fabs(scale.y);
  if (!wraps && label.shrinkToFit() && boxWidth > 0 && w > boxWidth) {
    // Height shrinks by the same ratio as width: 200 by 40 in a box of 150 becomes 150 by 30. It
    // must come before `w` is overwritten.
    h *= boxWidth / w;
    w = boxWidth;
  }
  // For a box of 100 centred at 300, text 60 wide starts at 270 when centred, 250 when left and
  // 290 when right. Wrapped text stays centred, its lines being aligned inside the raster.
  float x = centre.x - w / 2;
  if (!wraps && label.alignment() == UILabel::Alignment::Left) x = centre.x - boxWidth / 2;
  if (!wraps && label.alignment() == UILabel::Alignment::Right) x = centre.x + boxWidth / 2 - w;
  const float y = centre.y - h / 2;
  if (size.ink.empty()) return {};
  const float sx = w / size.width, sy = h / size.height;
  const float inkLeft = x + size.ink.x * sx, inkTop = y + size.ink.y * sy;
  // Rounds outwards so partly covered pixels count: ink from 10.4 to 15.6 gives left 10 and width
  // 6.
  const int left = static_cast<int>(std::floor(inkLeft)), top = static_cast<int>(std::floor(inkTop));
  return {left, top, static_cast<int>(std::ceil(inkLeft + size.ink.w * sx)) - left,
          static_cast<int>(std::ceil(inkTop + size.ink.h * sy)) - top};
}

}  // namespace tilefall::gallery
