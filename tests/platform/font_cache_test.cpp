// Every size and outline of one font file is drawn from one opened font, set to
// the size it is used at: what it draws does not depend on which sizes were used
// before.
#include "platform/render/font_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/render/text_rasteriser.h"
#include "support/world_fixture.h"

namespace tilefall::platform {
namespace {

class FontCacheTest : public testing::WorldTest {};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface Rasterise(FontCache& fonts, const std::string& text, int pixelSize, int outline) {
  TextStyle style;
  style.font = "DejaVuSans.ttf";
  style.pixelSize = pixelSize;
  style.outline = outline;
  style.fill = {250, 200, 40, 255};
  return {RasteriseText(fonts, text, style), &SDL_FreeSurface};
}

bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
  if (a.w != b.w || a.h != b.h) return false;
  for (int y = 0; y < a.h; ++y)
    if (std::memcmp(static_cast<const char*>(a.pixels) + y * a.pitch, static_cast<const char*>(b.pixels) + y * b.pitch,
                    static_cast<size_t>(a.w) * 4) != 0)
      return false;
  return true;
}

TEST_F(FontCacheTest, TheSizesAndOutlinesOfOneFileShareOneOpenedFont) {
  FontCache fonts;
  const SizedFont* small = fonts.Get("DejaVuSans.ttf", 20);
  const SizedFont* large = fonts.Get("DejaVuSans.ttf", 44);
  const SizedFont* outlined = fonts.Get("DejaVuSans.ttf", 20, 3);
  ASSERT_TRUE(small && large && outlined);
  EXPECT_EQ(fonts.Get("DejaVuSans.ttf", 20), small);
  EXPECT_NE(small, large);
  EXPECT_NE(small, outlined);
  EXPECT_EQ(small->Use(), large->Use());
  EXPECT_EQ(small->Use(), outlined->Use());
  // Another file is a font of its own.
  const SizedFont* bold = fonts.Get("DejaVuSans-Bold.ttf", 20);
  ASSERT_TRUE(bold);
  EXPECT_NE(bold->Use(), small->Use());
  // Each size has its own metrics whichever was used last.
  const int smallAscent = TTF_FontAscent(small->Use());
  const int largeAscent = TTF_FontAscent(large->Use());
  EXPECT_LT(smallAscent, largeAscent);
  EXPECT_EQ(TTF_FontAscent(small->Use()), smallAscent);
}

TEST_F(FontCacheTest, ATextDrawnAfterOtherSizesAndOutlinesIsTheSameAsFromAFreshCache) {
  const std::string text = "Score 12,345 \u00c9t\u00e9";
  struct Case {
    int pixelSize, outline;
  };
  for (const Case& c : {Case{24, 0}, Case{24, 2}, Case{37, 0}}) {
    SCOPED_TRACE(std::to_string(c.pixelSize) + " px, outline " + std::to_string(c.outline));
    FontCache fresh;
    const Surface expected = Rasterise(fresh, text, c.pixelSize, c.outline);
    FontCache used;
    for (const Case& before : {Case{13, 0}, Case{60, 4}, Case{24, 1}, Case{37, 2}})
      Rasterise(used, text, before.pixelSize, before.outline);
    const Surface drawn = Rasterise(used, text, c.pixelSize, c.outline);
    ASSERT_TRUE(expected && drawn);
    EXPECT_TRUE(SamePixels(*expected, *drawn));
  }
}

}  // namespace
}  // namespace tilefall::platform
