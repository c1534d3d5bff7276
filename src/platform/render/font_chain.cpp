/*
 * Picks a font for each character, asking the chosen font first and opening the fallbacks at the
 * first character it lacks. fonts_ and files_ grow together, so one index serves both. Fonts are
 * compared by pointer, which works because the cache hands out one object per file, size and
 * outline.
 */
#include "platform/render/font_chain.h"

#include <algorithm>

#include "platform/render/font_cache.h"

namespace tilefall::platform {

FontChain::FontChain(FontCache& cache, const std::string& file, int pixelSize) : cache_(cache), pixelSize_(pixelSize) {
  if (const SizedFont* font = cache.Get(file, pixelSize)) {
    fonts_.push_back(font);
    files_.push_back(cache.Resolve(file));
  }
}

void FontChain::OpenFallbacks() {
  fallbacksOpen_ = true;
  for (const std::string& file : cache_.table().fallbacks()) {
    const SizedFont* font = cache_.Get(file, pixelSize_);
    // A missing fallback resolves to a font already in the chain.
    if (!font || std::find(fonts_.begin(), fonts_.end(), font) != fonts_.end()) continue;
    fonts_.push_back(font);
    files_.push_back(cache_.Resolve(file));
  }
}

const SizedFont* FontChain::For(char32_t c) {
  if (fonts_.empty()) return nullptr;
  if (fonts_[0]->Provides(c)) return fonts_[0];
  if (!fallbacksOpen_) OpenFallbacks();
  for (size_t i = 1; i < fonts_.size(); ++i)
    if (fonts_[i]->Provides(c)) return fonts_[i];
  return fonts_[0];
}

bool FontChain::Draws(char32_t c) {
  const SizedFont* font = For(c);
  // For falls back to the chosen font when none has the character, so its answer has to be checked
  // again.
  return font && font->Provides(c);
}

const std::string& FontChain::FileOf(const SizedFont* font) const {
  static const std::string kNone;
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == font) return files_[i];
  return kNone;
}

bool FontChain::IsInvisible(char32_t c) {
  // Tab and line feed fall under 0x20 and count as invisible; the plain space, 0x20, does not.
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || (c >= 0xFE00 && c <= 0xFE0F) ||
         c == 0xFEFF || (c >= 0xE0000 && c <= 0xE0FFF);
}

}  // namespace tilefall::platform
