#pragma once
// The fonts one text is drawn from, at one pixel size: the chosen font, then the
// fallbacks of assets/fonts/fonts.json in order. Every character, plain ASCII
// included, is drawn by the first of them that has it (the Japanese font has no
// Latin letters or digits, the Latin one no kana). The fallbacks are opened only
// when the chosen font lacks a character: each is a face of its own at every
// size, megabytes that a text in the chosen font's script never needs.
#include <string>
#include <vector>

namespace tilefall::platform {

class FontCache;
class SizedFont;

class FontChain {
 public:
  // `file` as the label names it (empty: the current language's font).
  FontChain(FontCache& cache, const std::string& file, int pixelSize);

  // Null when no font at all can be opened.
  const SizedFont* primary() const { return fonts_.empty() ? nullptr : fonts_[0]; }
  // The first font of the chain that has `c`; the chosen one when none has it
  // (it draws its missing-glyph box).
  const SizedFont* For(char32_t c);
  // Whether some font of the chain has `c`.
  bool Draws(char32_t c);
  // The file `font` was opened from (to open it again with an outline).
  const std::string& FileOf(const SizedFont* font) const;
  int pixelSize() const { return pixelSize_; }

  // Characters that draw nothing by design (line breaks, direction marks,
  // joiners, variation selectors): never asked of a font.
  static bool IsInvisible(char32_t c);

 private:
  void OpenFallbacks();

  FontCache& cache_;
  int pixelSize_;
  bool fallbacksOpen_ = false;
  std::vector<const SizedFont*> fonts_;
  std::vector<std::string> files_;
};

}  // namespace tilefall::platform
