/*
 * Puts label texts on screen through SDL, each as one picture of the whole text or as digits
 * copied one by one from a strip. Paint and Prepare both go through SlotFor, which compares a
 * label with the slot kept for its address and redoes the fitting and the cache lookups only when
 * text, look or box differ. Behind the slots, TextureFor and AtlasFor share results between labels
 * of the same style. EndFrame moves the frame count that slots and textures are stamped with, so
 * stale ones go only if it keeps being called.
 */
#include "platform/render/label_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/render/digit_glyphs.h"
#include "platform/render/font_cache.h"
#include "platform/render/font_chain.h"
#include "platform/render/label_fit.h"
#include "platform/ui/ui_label.h"

namespace tilefall::platform {
namespace {

constexpr int64_t kKeepUnusedFrames = 300;  // a text unseen this long is let go
constexpr size_t kCacheSizeBeforeSweep = 64;

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Everything but the font file (compared apart, so that the frame copies no string).
bool SameLook(const TextStyle& a, const TextStyle& b) {
  return a.pixelSize == b.pixelSize && a.outline == b.outline && SameColor(a.fill, b.fill) &&
         SameColor(a.outlineColor, b.outlineColor) && a.wrapWidth == b.wrapWidth && a.alignment == b.alignment;
}

// Ends every number with a comma so that neighbours cannot merge: 1 and 23 give "1,23,", 12 and 3
// give "12,3,". The count of numbers is fixed, so a text appended after them, even one of digits,
// cannot be taken for part of the style.
std::string StyleKey(const TextStyle& s) {
  std::string key = s.font;
  key += '\x1f';
  const int numbers[] = {s.pixelSize, s.outline, s.wrapWidth, static_cast<int>(s.alignment),
                         s.fill.r, s.fill.g, s.fill.b, s.outlineColor.r, s.outlineColor.g, s.outlineColor.b};
  for (int n : numbers) key += std::to_string(n) + ',';
  return key;
}

}  // namespace

// The digit glyphs of one style side by side in one texture. Slots hold plain pointers to these,
// which stay valid because atlases_ owns each through a unique_ptr and drops none before the
// painter goes.
struct LabelPainter::Atlas {
  SDL_Texture* texture = nullptr;
  SDL_Rect cells[kDigitGlyphCount]{};
  DigitGlyphs glyphs;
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

bool LabelPainter::IsAtlasText(const std::string& text) { return IsDigitGlyphText(text); }

// --- Whole texts ---

std::shared_ptr<LabelPainter::TextTexture> LabelPainter::TextureFor(const std::string& text, const TextStyle& style) {
  std::string key = StyleKey(style);
  key += text;
  if (const auto it = textures_.find(key); it != textures_.end()) return it->second;
  // The entry is cached even when rasterising or uploading fails, with a null texture: Paint then
  // draws nothing and the failure is not repeated each frame.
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
  // Wrapping and alignment do not change single glyphs, so they are levelled out and labels that
  // differ only in them share an atlas. IsPrepared has to build its key the same way.
  TextStyle key = style;
  key.wrapWidth = 0;
  key.alignment = UILabel::Alignment::Left;
  const std::string name = StyleKey(key);
  if (const auto it = atlases_.find(name); it != atlases_.end()) return it->second.get();
  auto atlas = std::make_unique<Atlas>();
  FontChain chain(fonts_, style.font, style.pixelSize);
  if (chain.primary()) {
    const DigitGlyphs& glyphs = atlas->glyphs = MeasureDigitGlyphs(chain, style.outline);
    const int pad = glyphs.pad;
    SDL_Surface* cells[kDigitGlyphCount]{};
    int width = 0;
    for (int i = 0; i < kDigitGlyphCount; ++i) {
      const Uint32 ch = static_cast<unsigned char>(kDigitGlyphChars[i]);
      const SizedFont* font = glyphs.font[i];
      SDL_Surface* cell = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, glyphs.advance[i] + 2 * pad), glyphs.height,
                                                         32, SDL_PIXELFORMAT_ARGB8888);
      if (!cell) continue;
      SDL_FillRect(cell, nullptr, 0);
      // Each glyph's font puts its baseline at its own ascent: all on the cell's.
      const int top = glyphs.ascent - TTF_FontAscent(font->Use());
      TTF_SetFontDirection(font->Use(), TTF_DIRECTION_LTR);
      if (pad > 0) {
        // The outline is taken from the file this glyph's own font came from, and goes in first so
        // that the fill lies over it.
        const SizedFont* outlined = fonts_.Get(chain.FileOf(font), style.pixelSize, style.outline);
        SDL_Surface* edge = outlined ? TTF_RenderGlyph32_Blended(outlined->Use(), ch, style.outlineColor) : nullptr;
        if (edge) {
          // Copied, not blended: blending onto the cell's transparent black would darken the soft
          // edge pixels, and their alpha would count again when the atlas is drawn.
          SDL_SetSurfaceBlendMode(edge, SDL_BLENDMODE_NONE);
          SDL_Rect at{0, top, edge->w, edge->h};
          SDL_BlitSurface(edge, nullptr, cell, &at);
          SDL_FreeSurface(edge);
        }
      }
      if (SDL_Surface* fill = TTF_RenderGlyph32_Blended(font->Use(), ch, style.fill)) {
        SDL_SetSurfaceBlendMode(fill, pad > 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_Rect at{pad, pad + top, fill->w, fill->h};
        SDL_BlitSurface(fill, nullptr, cell, &at);
        SDL_FreeSurface(fill);
      }
      // The running width is the next cell's left edge: cells 24 and 20 wide start at 0 and 24, in
      // a strip 44 wide.
      atlas->cells[i] = {width, 0, cell->w, cell->h};
      width += cell->w;
      cells[i] = cell;
    }
    if (SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, glyphs.height), 32,
                                                            SDL_PIXELFORMAT_ARGB8888)) {
      SDL_FillRect(sheet, nullptr, 0);
      for (int i = 0; i < kDigitGlyphCount; ++i) {
        if (!cells[i]) continue;
        SDL_SetSurfaceBlendMode(cells[i], SDL_BLENDMODE_NONE);
        SDL_Rect at = atlas->cells[i];
        SDL_BlitSurface(cells[i], nullptr, sheet, &at);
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
    for (SDL_Surface* cell : cells)
      if (cell) SDL_FreeSurface(cell);
  }
  return atlases_.emplace(name, std::move(atlas)).first->second.get();
}

// Steps by each glyph's advance, not its cell's width: with an advance of 20 and a pad of 2, the
// 24 wide cells overlap by 4. Glyph indices are used unchecked, so `text` must have passed
// IsDigitGlyphText.
void LabelPainter::PaintAtlasText(const Atlas& atlas, const std::string& text, const UILabel& label,
                                  SDL_FPoint centre, float boxWidth, Vector2 scale, Uint8 alpha) {
  if (!atlas.texture) return;
  const float w = DigitTextWidth(atlas.glyphs, text) * scale.x, h = atlas.glyphs.height * scale.y;
  float x = centre.x - w / 2;
  if (label.alignment() == UILabel::Alignment::Left) x = centre.x - boxWidth / 2;
  if (label.alignment() == UILabel::Alignment::Right) x = centre.x + boxWidth / 2 - w;
  const float y = centre.y - h / 2;
  SDL_SetTextureAlphaMod(atlas.texture, alpha);
  for (char c : text) {
    const int i = DigitGlyphIndex(c);
    const SDL_Rect& cell = atlas.cells[i];
    if (c != ' ') {
      const SDL_FRect dst{x, y, cell.w * scale.x, cell.h * scale.y};
      SDL_RenderCopyF(renderer_, atlas.texture, &cell, &dst);
    }
    x += atlas.glyphs.advance[i] * scale.x;
  }
}

// --- Drawing ---

bool LabelPainter::SameSlot(const LabelSlot& slot, const UILabel& label, const std::string& font,
                            const TextStyle& look, float box) {
  return slot.style.font == font && SameLook(slot.style, look) && slot.box == box && slot.fit == label.fit() &&
         slot.fitFloor == label.fitFloor();
}

// Labels are told apart by address, but the contents are compared on each call, so a new label at
// an old address gets its own text. Both callers turn empty texts away first; a fresh slot, whose
// text is empty, therefore fails the comparison and is filled.
LabelPainter::LabelSlot& LabelPainter::SlotFor(const UILabel& label, float pixelsPerUnit) {
  const std::string& text = label.text();
  LabelSlot& slot = slots_[&label];
  slot.lastSeen = frame_;
  const std::string& font = fonts_.Resolve(label.fontName());
  TextStyle style = LabelLook(label, pixelsPerUnit);
  const float box = label.width() * pixelsPerUnit;

  const bool styleChanged = !SameSlot(slot, label, font, style, box);
  if (styleChanged || slot.text != text) {
    slot.text = text;
    // The font's name stays in the slot while it is the same: a changing number
    // in a font with a long file name copies no string.
    if (slot.style.font == font) style.font.swap(slot.style.font);
    else style.font = font;
    slot.style = std::move(style);
    slot.box = box;
    slot.fit = label.fit();
    slot.fitFloor = label.fitFloor();
    // When only the text changed, as from 99 to 100, the atlas pointer is kept and no key is built
    // to find it again.
    if (styleChanged) slot.styleAtlas = nullptr;
    slot.atlas = nullptr;
    slot.texture.reset();
    slot.scale = 1;
    // The same choices as FitLabel (label_fit.h) makes.
    if (slot.style.wrapWidth == 0 && IsDigitGlyphText(text)) {
      if (!slot.styleAtlas) slot.styleAtlas = AtlasFor(slot.style);
      // A scale of 0 means the text has to be cut, and "…" is no digit glyph: the label then falls
      // through to FitText and a whole texture.
      const float scale = FitScale(label, static_cast<float>(DigitTextWidth(slot.styleAtlas->glyphs, text)), box);
      if (scale > 0) {
        slot.atlas = slot.styleAtlas;
        slot.scale = scale;
      }
    }
    if (!slot.atlas) {
      const FittedText fitted = FitText(fonts_, label, text, slot.style, box);
      slot.texture = TextureFor(fitted.text, slot.style);
      slot.scale = fitted.scale;
    }
  }
  if (slot.texture) slot.texture->lastUsed = frame_;
  return slot;
}

// Only looks: it makes no slot and refreshes no stamp, so asking keeps nothing alive.
bool LabelPainter::IsPrepared(const UILabel& label, float pixelsPerUnit) {
  const std::string& text = label.text();
  if (text.empty()) return true;
  TextStyle style = LabelStyle(fonts_, label, pixelsPerUnit);
  if (const auto it = slots_.find(&label); it != slots_.end()) {
    const LabelSlot& slot = it->second;
    if (slot.text == text && SameSlot(slot, label, style.font, style, label.width() * pixelsPerUnit) &&
        (slot.atlas || slot.texture))
      return true;
  }
  // Another label may have made the same text already (one that is cut, only
  // once its slot holds it).
  if (style.wrapWidth == 0 && IsDigitGlyphText(text)) {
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
  // The slot is fetched before the alpha test, so a label faded out to nothing keeps its text
  // ready.
  LabelSlot& slot = SlotFor(label, pixelsPerUnit);
  const TextStyle& style = slot.style;

  const Uint8 a = static_cast<Uint8>(std::lround(Clamp01(alpha) * 255));
  if (a == 0) return;
  // The box leaves out the fit's scale, which shrinks only the text: at 0.8 a texture 500 wide is
  // drawn 400 wide, while the box keeps its width.
  const float boxWidth = label.width() * pixelsPerUnit * scale.x;
  const Vector2 drawn{scale.x * slot.scale, scale.y * slot.scale};
  ++stats_.labelsDrawn;
  if (slot.atlas) {
    PaintAtlasText(*slot.atlas, text, label, centre, boxWidth, drawn, a);
    return;
  }
  TextTexture* t = slot.texture.get();
  if (!t || !t->texture) return;
  const float w = t->width * drawn.x, h = t->height * drawn.y;
  float x = centre.x - w / 2;
  // A wrapped text stays centred as a picture, since its alignment was handed to RasteriseText
  // with the style.
  if (style.wrapWidth == 0 && label.alignment() == UILabel::Alignment::Left) x = centre.x - boxWidth / 2;
  if (style.wrapWidth == 0 && label.alignment() == UILabel::Alignment::Right) x = centre.x + boxWidth / 2 - w;
  const SDL_FRect dst{x, centre.y - h / 2, w, h};
  // Labels with the same text and style share the texture, so the alpha has to be set before each
  // copy.
  SDL_SetTextureAlphaMod(t->texture, a);
  SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

void LabelPainter::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  // Tested every 60 frames, a slot goes 61 to 120 frames after it was last seen: one seen at 60
  // survives 120 and goes at 180. The label's address is only a key and is not followed, so the
  // label may be gone already.
  for (auto it = slots_.begin(); it != slots_.end();)
    it = frame_ - it->second.lastSeen > 60 ? slots_.erase(it) : std::next(it);
  if (textures_.size() < kCacheSizeBeforeSweep) return;
  // A use count of 1 means that the cache alone holds the texture. Slots are swept first, so that
  // what they let go of can leave in the same pass.
  for (auto it = textures_.begin(); it != textures_.end();)
    it = it->second.use_count() == 1 && frame_ - it->second->lastUsed > kKeepUnusedFrames ? textures_.erase(it)
                                                                                           : std::next(it);
}

}  // namespace tilefall::platform
