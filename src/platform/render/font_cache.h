#pragma once
// Open fonts by file, pixel size and outline width, each opened once. A font
// file that is missing or unreadable is replaced by the default font, with one
// warning per file; the system's DejaVu Sans stands in when even the packed
// default cannot be opened.
#include <map>
#include <string>
#include <tuple>
#include <unordered_set>

#include "platform/render/font_table.h"

typedef struct _TTF_Font TTF_Font;

namespace tilefall::platform {

class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  const FontTable& table() const { return table_; }
  // The font for `file` (empty: the current language's font); null only when no
  // font at all can be opened.
  TTF_Font* Get(const std::string& file, int pixelSize, int outline = 0);
  // The file `file` resolves to: itself when it opens, else the default.
  const std::string& Resolve(const std::string& file);

 private:
  TTF_Font* Open(const std::string& file, int pixelSize, int outline);

  FontTable table_;
  bool ttfStarted_ = false;
  std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
  std::map<std::string, std::string> resolved_;
  std::unordered_set<std::string> warned_;
};

}  // namespace tilefall::platform
