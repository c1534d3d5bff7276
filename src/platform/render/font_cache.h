#pragma once
// Open fonts by file, pixel size and outline width. Each file is opened once,
// as one SDL_ttf font whose size and outline are set when one of its sizes is
// used: a font opened per size would hold its own copy of the file's tables
// (a few hundred kilobytes each, more for the large CJK files). A font file
// that is missing or unreadable is replaced by the default font, with one
// warning per file; the system's DejaVu Sans stands in when even the packed
// default cannot be opened.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_set>

#include "platform/render/font_table.h"

typedef struct _TTF_Font TTF_Font;

namespace tilefall::platform {

// One size and outline of an opened font file.
class SizedFont {
 public:
  struct Shared {
    TTF_Font* font;
    int pixelSize;  // what the font is set to now
    int outline;
  };
  SizedFont(Shared& shared, int pixelSize, int outline) : shared_(shared), pixelSize_(pixelSize), outline_(outline) {}

  // The font set to this size and outline, for the calls that follow at once:
  // another size of the same file used in between sets it to that one.
  TTF_Font* Use() const;
  // Whether the file has a glyph for `c` (the same at every size).
  bool Provides(char32_t c) const;

 private:
  Shared& shared_;
  int pixelSize_;
  int outline_;
};

class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  const FontTable& table() const { return table_; }
  // The font for `file` (empty: the current language's font); null only when no
  // font at all can be opened. One object per file, size and outline.
  const SizedFont* Get(const std::string& file, int pixelSize, int outline = 0);
  // The file `file` resolves to: itself when it opens, else the default.
  const std::string& Resolve(const std::string& file);

 private:
  SizedFont::Shared* Open(const std::string& file);

  FontTable table_;
  bool ttfStarted_ = false;
  std::map<std::string, SizedFont::Shared> files_;  // null fonts: files that open with no font at all
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<SizedFont>> fonts_;
  std::map<std::string, std::string> resolved_;
  std::unordered_set<std::string> warned_;
};

}  // namespace tilefall::platform
