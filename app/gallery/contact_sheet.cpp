/*
 * Lays out saved shots as a grid on one in-memory surface and writes it as a PNG. A first pass
 * finds the distinct window sizes and adds up the sheet's width and height; a second walks the
 * same sections, drawing at a running top. Both passes must advance by the same amounts, or the
 * last rows fall off the sheet. A missing font or shot only leaves a blank, while a sheet that
 * cannot be made, encoded or written returns false.
 */
#include "gallery/contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "core/files/atomic_file.h"
#include "platform/render/font_cache.h"
#include "platform/render/screenshot.h"

namespace tilefall::gallery {
namespace {

constexpr int kShotHeight = 240;  // every shot is scaled to this height
constexpr int kGap = 8;
constexpr int kHeaderHeight = 36;
constexpr int kRowLabelWidth = 220;
constexpr SDL_Color kInk{230, 232, 240, 255};
constexpr Uint8 kPaper[3] = {40, 42, 54};

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Keeps the window's proportions, rounded down: 1280x720 gives 1280 * 240 / 720 = 426. The clamps
// avoid a division by a zero height and a cell of no width.
int ShotWidth(const WindowSize& size) { return std::max(1, size.width * kShotHeight / std::max(1, size.height)); }

void DrawText(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int x, int y) {
  if (!font || text.empty()) return;
  Surface line(TTF_RenderUTF8_Blended(font, text.c_str(), kInk));
  if (!line) return;
  SDL_Rect at{x, y, line->w, line->h};
  SDL_BlitSurface(line.get(), nullptr, sheet, &at);
}

}  // namespace

bool WriteContactSheet(const std::string& path, const std::string& title, const std::vector<std::string>& languages,
                       const std::vector<SheetRow>& rows, std::string& error) {
  // One section per window size, in the order the rows first name them: its own
  // header of languages, its shots as wide as that size draws them.
  std::vector<WindowSize> sizes;
  for (const SheetRow& row : rows)
    if (std::find(sizes.begin(), sizes.end(), row.size) == sizes.end()) sizes.push_back(row.size);
  int width = 1, height = kGap + kHeaderHeight;
  // The widest section sets the width, while heights add up. Two languages and three rows at
  // 1280x720 give 220 + 2 * (426 + 8) + 8 = 1096 wide and 44 + 36 + 3 * 248 = 824 high.
  for (const WindowSize& size : sizes) {
    width = std::max(width, kRowLabelWidth + static_cast<int>(languages.size()) * (ShotWidth(size) + kGap) + kGap);
    height += kHeaderHeight;
    for (const SheetRow& row : rows) height += row.size == size ? kShotHeight + kGap : 0;
  }
  // RGB24 stores bytes in red, green, blue order, so the pixels reach the encoder without
  // conversion.
  Surface sheet(SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24));
  if (!sheet) {
    error = std::string("cannot make the sheet: ") + SDL_GetError();
    return false;
  }
  SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, kPaper[0], kPaper[1], kPaper[2]));
  platform::FontCache fonts;
  const platform::SizedFont* sized = fonts.Get("DejaVuSans.ttf", 18);
  TTF_Font* font = sized ? sized->Use() : nullptr;  // the sheet's only size: set once

  DrawText(sheet.get(), font, title, kGap, kGap);
  int top = kGap + kHeaderHeight;
  for (const WindowSize& size : sizes) {
    const int cellWidth = ShotWidth(size);
    DrawText(sheet.get(), font, size.Name(), kGap, top);
    for (size_t column = 0; column < languages.size(); ++column)
      DrawText(sheet.get(), font, languages[column], kRowLabelWidth + static_cast<int>(column) * (cellWidth + kGap), top);
    top += kHeaderHeight;
    for (const SheetRow& row : rows) {
      if (!(row.size == size)) continue;
      DrawText(sheet.get(), font, row.state, kGap, top + kShotHeight / 2 - 12);
      // Shots beyond the languages have no column in the computed width, so they are dropped. A
      // skipped shot does not shift the later ones, as the position comes from the column index.
      for (size_t column = 0; column < row.shots.size() && column < languages.size(); ++column) {
        if (row.shots[column].empty()) continue;
        Surface shot(IMG_Load(row.shots[column].c_str()));
        if (!shot) continue;
        SDL_Rect at{kRowLabelWidth + static_cast<int>(column) * (cellWidth + kGap), top, cellWidth, kShotHeight};
        // Without this, a shot with an alpha channel would be blended with the paper colour.
        SDL_SetSurfaceBlendMode(shot.get(), SDL_BLENDMODE_NONE);
        SDL_BlitScaled(shot.get(), nullptr, sheet.get(), &at);
      }
      top += kShotHeight + kGap;
    }
  }
  // SDL may pad each surface row, so rows are copied one by one: at width 1097 a row holds 3291
  // bytes but the pitch is 3292.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    std::copy_n(static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch, width * 3, rgb.data() + y * width * 3);
  const auto png = platform::EncodePng(width, height, rgb);
  if (!png) {
    error = "cannot encode the sheet " + path;
    return false;
  }
  return AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(png->data()), png->size()), error,
                           AtomicFile::kShared);
}

}  // namespace tilefall::gallery
