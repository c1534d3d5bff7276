#include "platform/render/label_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/font_cache.h"
#include "platform/ui/ui_label.h"

namespace tilefall::platform {
namespace {

constexpr const char kAtlasChars[] = "0123456789+-.,:/%x ";
constexpr int kAtlasCount = sizeof(kAtlasChars) - 1;
constexpr int64_t kKeepUnusedFrames = 300;  // a text unseen this long is let go
constexpr size_t kCacheSizeBeforeSweep = 64;

SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), 255};
}

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Everything but the font file (compared apart, so that the frame copies no string).
bool SameLook(const TextStyle& a, const TextStyle& b) {
  return a.pixelSize == b.pixelSize && a.outline == b.outline && SameColor(a.fill, b.fill) &&
         SameColor(a.outlineColor, b.outlineColor) && a.wrapWidth == b.wrapWidth && a.alignment == b.alignment;
}

std::string StyleKey(const TextStyle& s) {
  std::string key = s.font;
  key += '\x1f';
  const int numbers[] = {s.pixelSize, s.outline, s.wrapWidth, static_cast<int>(s.alignment),
                         s.fill.r, s.fill.g, s.fill.b, s.outlineColor.r, s.outlineColor.g, s.outlineColor.b};
  for (int n : numbers) key += std::to_string(n) + ',';
  return key;
}

}  // namespace

struct LabelPainter::Atlas {
  SDL_Texture* texture = nullptr;
  SDL_Rect cells[kAtlasCount]{};
  int advance[kAtlasCount]{};
  int height = 0;
  ~Atlas() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

LabelPainter::TextTexture::~TextTexture() {
  if (texture) SDL_DestroyTexture(texture);
}

LabelPainter::LabelPainter(SDL_Renderer* renderer, FontCache& fonts, RenderStats& stats)
    : renderer_(renderer), fonts_(fonts), stats_(stats) {}

LabelPainter::~LabelPainter() = default;

bool LabelPainter::IsAtlasText(const std::string& text) {
  if (text.empty()) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c != '\0' && std::strchr(kAtlasChars, c); });
}

// --- Whole texts ---

std::shared_ptr<LabelPainter::TextTexture> LabelPainter::TextureFor(const std::string& text, const TextStyle& style) {
  std::string key = StyleKey(style);
  key += text;
  if (const auto it = textures_.find(key); it != textures_.end()) return it->second;
  auto entry = std::make_shared<TextTexture>();
  if (SDL_Surface* surface = RasteriseText(fonts_, text, style)) {
    ++stats_.rasterisations;
    entry->texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (entry->texture) {
      ++stats_.uploads;
      entry->width = surface->w;
      entry->height = surface->h;
      SDL_SetTextureBlendMode(entry->texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(entry->texture, SDL_ScaleModeLinear);
    }
    SDL_FreeSurface(surface);
  }
  textures_.emplace(std::move(key), entry);
  return entry;
}

// --- Digits ---

LabelPainter::Atlas* LabelPainter::AtlasFor(const TextStyle& style) {
  TextStyle key = style;
  key.wrapWidth = 0;
  key.alignment = UILabel::Alignment::Left;
  const std::string name = StyleKey(key);
  if (const auto it = atlases_.find(name); it != atlases_.end()) return it->second.get();
  auto atlas = std::make_unique<Atlas>();
  TTF_Font* font = fonts_.Get(style.font, style.pixelSize);
  TTF_Font* outlined = style.outline > 0 ? fonts_.Get(style.font, style.pixelSize, style.outline) : nullptr;
  if (font) {
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    SDL_Surface* glyphs[kAtlasCount]{};
    int width = 0;
    const int pad = outlined ? style.outline : 0;
    atlas->height = TTF_FontHeight(font) + 2 * pad;
    for (int i = 0; i < kAtlasCount; ++i) {
      const Uint32 ch = static_cast<unsigned char>(kAtlasChars[i]);
      int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
      TTF_GlyphMetrics32(font, ch, &minx, &maxx, &miny, &maxy, &advance);
      atlas->advance[i] = advance;
      SDL_Surface* cell = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, advance + 2 * pad), atlas->height, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
      if (!cell) continue;
      SDL_FillRect(cell, nullptr, 0);
      if (outlined) {
        if (SDL_Surface* edge = TTF_RenderGlyph32_Blended(outlined, ch, style.outlineColor)) {
          SDL_SetSurfaceBlendMode(edge, SDL_BLENDMODE_NONE);
          SDL_BlitSurface(edge, nullptr, cell, nullptr);
          SDL_FreeSurface(edge);
        }
      }
      if (SDL_Surface* fill = TTF_RenderGlyph32_Blended(font, ch, style.fill)) {
        SDL_SetSurfaceBlendMode(fill, outlined ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_Rect at{pad, pad, fill->w, fill->h};
        SDL_BlitSurface(fill, nullptr, cell, &at);
        SDL_FreeSurface(fill);
      }
      atlas->cells[i] = {width, 0, cell->w, cell->h};
      width += cell->w;
      glyphs[i] = cell;
    }
    if (SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, atlas->height), 32,
                                                            SDL_PIXELFORMAT_ARGB8888)) {
      SDL_FillRect(sheet, nullptr, 0);
      for (int i = 0; i < kAtlasCount; ++i) {
        if (!glyphs[i]) continue;
        SDL_SetSurfaceBlendMode(glyphs[i], SDL_BLENDMODE_NONE);
        SDL_Rect at = atlas->cells[i];
        SDL_BlitSurface(glyphs[i], nullptr, sheet, &at);
      }
      ++stats_.rasterisations;
      atlas->texture = SDL_CreateTextureFromSurface(renderer_, sheet);
      if (atlas->texture) {
        ++stats_.uploads;
        SDL_SetTextureBlendMode(atlas->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(atlas->texture, SDL_ScaleModeLinear);
      }
      SDL_FreeSurface(sheet);
    }
    for (SDL_Surface* g : glyphs)
      if (g) SDL_FreeSurface(g);
  }
  return atlases_.emplace(name, std::move(atlas)).first->second.get();
}

void LabelPainter::PaintAtlasText(Atlas& atlas, const std::string& text, const UILabel& label, SDL_FPoint centre,
                                  float boxWidth, Vector2 scale, Uint8 alpha) {
  if (!atlas.texture) return;
  int width = 0;
  int pad = 0;
  for (char c : text) {
    const int i = static_cast<int>(std::strchr(kAtlasChars, c) - kAtlasChars);
    width += atlas.advance[i];
    pad = (atlas.cells[i].w - atlas.advance[i]) / 2;
  }
  const float w = (width + 2 * pad) * scale.x, h = atlas.height * scale.y;
  float x = centre.x - w / 2;
  if (label.alignment() == UILabel::Alignment::Left) x = centre.x - boxWidth / 2;
  if (label.alignment() == UILabel::Alignment::Right) x = centre.x + boxWidth / 2 - w;
  const float y = centre.y - h / 2;
  SDL_SetTextureAlphaMod(atlas.texture, alpha);
  for (char c : text) {
    const int i = static_cast<int>(std::strchr(kAtlasChars, c) - kAtlasChars);
    const SDL_Rect& cell = atlas.cells[i];
    if (c != ' ') {
      const SDL_FRect dst{x, y, cell.w * scale.x, cell.h * scale.y};
      SDL_RenderCopyF(renderer_, atlas.texture, &cell, &dst);
    }
    x += atlas.advance[i] * scale.x;
  }
}

// --- Drawing ---

TextStyle LabelPainter::LookOf(const UILabel& label, float pixelsPerUnit) {
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize() * pixelsPerUnit)));
  style.outline = label.outlineWidth() > 0 ? std::max(1, static_cast<int>(std::lround(label.outlineWidth() * pixelsPerUnit))) : 0;
  style.fill = ToSdl(label.color());
  style.outlineColor = ToSdl(label.outlineColor());
  style.wrapWidth = label.wrap() && label.width() > 0 ? static_cast<int>(label.width() * pixelsPerUnit) : 0;
  style.alignment = label.alignment();
  return style;
}

LabelPainter::LabelSlot& LabelPainter::SlotFor(const UILabel& label, float pixelsPerUnit) {
  const std::string& text = label.text();
  LabelSlot& slot = slots_[&label];
  slot.lastSeen = frame_;
  const std::string& font = fonts_.Resolve(label.fontName());
  TextStyle style = LookOf(label, pixelsPerUnit);

  const bool styleChanged = slot.style.font != font || !SameLook(slot.style, style);
  slot.atlasText = style.wrapWidth == 0 && IsAtlasText(text);
  if (styleChanged || slot.text != text) {
    slot.text = text;
    style.font = font;
    slot.style = style;
    if (slot.atlasText) {
      if (styleChanged || !slot.atlas) slot.atlas = AtlasFor(style);
      slot.texture.reset();
    } else {
      slot.texture = TextureFor(text, style);
      slot.atlas = nullptr;
    }
  }
  if (slot.atlasText && !slot.atlas) slot.atlas = AtlasFor(style);
  if (slot.texture) slot.texture->lastUsed = frame_;
  return slot;
}

bool LabelPainter::IsPrepared(const UILabel& label, float pixelsPerUnit) {
  const std::string& text = label.text();
  if (text.empty()) return true;
  TextStyle style = LookOf(label, pixelsPerUnit);
  style.font = fonts_.Resolve(label.fontName());
  if (const auto it = slots_.find(&label); it != slots_.end()) {
    const LabelSlot& slot = it->second;
    if (slot.text == text && slot.style.font == style.font && SameLook(slot.style, style) &&
        (slot.atlas || slot.texture))
      return true;
  }
  // Another label may have made the same text already.
  if (style.wrapWidth == 0 && IsAtlasText(text)) {
    style.alignment = UILabel::Alignment::Left;
    return atlases_.count(StyleKey(style)) > 0;
  }
  return textures_.count(StyleKey(style) + text) > 0;
}

void LabelPainter::Prepare(const UILabel& label, float pixelsPerUnit) {
  if (label.text().empty()) return;
  const int64_t before = stats_.rasterisations;
  SlotFor(label, pixelsPerUnit);
  stats_.rasterisedAhead += stats_.rasterisations - before;
}

void LabelPainter::Paint(const UILabel& label, SDL_FPoint centre, float pixelsPerUnit, Vector2 scale, float alpha) {
  const std::string& text = label.text();
  if (text.empty()) return;
  LabelSlot& slot = SlotFor(label, pixelsPerUnit);
  const TextStyle& style = slot.style;
  const bool atlasText = slot.atlasText;

  const Uint8 a = static_cast<Uint8>(std::lround(Clamp01(alpha) * 255));
  if (a == 0) return;
  const float boxWidth = label.width() * pixelsPerUnit * scale.x;
  ++stats_.labelsDrawn;
  if (atlasText) {
    PaintAtlasText(*slot.atlas, text, label, centre, boxWidth, scale, a);
    return;
  }
  TextTexture* t = slot.texture.get();
  if (!t || !t->texture) return;
  float w = t->width * scale.x, h = t->height * scale.y;
  if (style.wrapWidth == 0 && label.shrinkToFit() && boxWidth > 0 && w > boxWidth) {
    h *= boxWidth / w;
    w = boxWidth;
  }
  float x = centre.x - w / 2;
  if (style.wrapWidth == 0 && label.alignment() == UILabel::Alignment::Left) x = centre.x - boxWidth / 2;
  if (style.wrapWidth == 0 && label.alignment() == UILabel::Alignment::Right) x = centre.x + boxWidth / 2 - w;
  const SDL_FRect dst{x, centre.y - h / 2, w, h};
  SDL_SetTextureAlphaMod(t->texture, a);
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

void LabelPainter::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = slots_.begin(); it != slots_.end();)
    it = frame_ - it->second.lastSeen > 60 ? slots_.erase(it) : std::next(it);
  if (textures_.size() < kCacheSizeBeforeSweep) return;
  for (auto it = textures_.begin(); it != textures_.end();)
    it = it->second.use_count() == 1 && frame_ - it->second->lastUsed > kKeepUnusedFrames ? textures_.erase(it)
                                                                                           : std::next(it);
}

}  // namespace tilefall::platform
