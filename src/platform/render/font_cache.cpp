/*
 * Turns a file name, size and outline into a SizedFont in two steps: Resolve settles which file
 * stands for the name, then Open gives the one SDL_ttf font held for that file. SizedFonts of one
 * file share its record of the size and outline last set, and Use brings that font in line before
 * it is measured or drawn with. Substitutions and failed opens are remembered too, so neither is
 * tried again. Pointers from Get last as long as the cache.
 */
#include "platform/render/font_cache.h"

#include <SDL_ttf.h>

#include <filesystem>

#include "platform/application.h"
#include "platform/debug.h"

namespace tilefall::platform {
namespace fs = std::filesystem;
namespace {
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kOpeningSize = 16;  // any: every use sets its own

std::string FontPath(const std::string& file) {
  if (file == kSystemFont) return file;
  return (fs::path(Application::assetsPath()) / "fonts" / file).string();
}
int ValidSize(int pixelSize) { return pixelSize < 1 ? 1 : pixelSize; }
}  // namespace

TTF_Font* SizedFont::Use() const {
  // Setting a size makes SDL_ttf drop the glyphs it has rendered, so a repeated use at the same
  // size skips the call.
  if (shared_.pixelSize != pixelSize_) {
    TTF_SetFontSize(shared_.font, pixelSize_);
    shared_.pixelSize = pixelSize_;
  }
  if (shared_.outline != outline_) {
    TTF_SetFontOutline(shared_.font, outline_);
    shared_.outline = outline_;
  }
  return shared_.font;
}

bool SizedFont::Provides(char32_t c) const { return TTF_GlyphIsProvided32(shared_.font, c) != 0; }

FontCache::FontCache() : table_(FontTable::Load()) {
  ttfStarted_ = TTF_Init() == 0;  // counted: every cache starts and stops its own use
  if (!ttfStarted_) Debug::LogError(std::string("Text cannot be drawn: SDL_ttf does not start: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // Fonts must be closed before TTF_Quit; files_ may hold null entries from failed opens.
  for (auto& [file, shared] : files_)
    if (shared.font) TTF_CloseFont(shared.font);
  if (ttfStarted_) TTF_Quit();
}

const std::string& FontCache::Resolve(const std::string& requested) {
  // An empty name is replaced before the lookup, so a change of language leads to another entry,
  // not a stale one.
  const std::string& file = requested.empty() ? table_.ForLanguage(FontTable::language()) : requested;
  if (const auto it = resolved_.find(file); it != resolved_.end()) return it->second;
  std::string chosen = file;
  auto opens = [](const std::string& f) {
    if (f.empty() || f.find("..") != std::string::npos) return false;
    std::error_code error;
    return fs::is_regular_file(FontPath(f), error);
  };
  if (!opens(chosen)) {
    chosen = opens(table_.defaultFont()) ? table_.defaultFont() : kSystemFont;
    if (warned_.insert(file).second)
      Debug::LogWarning("Font '" + file + "' is not among the packed fonts; " + chosen + " is used instead");
  }
  // Map entries do not move, so the returned reference stays valid as more names are added.
  return resolved_.emplace(file, chosen).first->second;
}

const SizedFont* FontCache::Get(const std::string& file, int pixelSize, int outline) {
  if (!ttfStarted_) return nullptr;
  const std::string& resolved = Resolve(file);
  // Clamped before the key is built: sizes 0 and 1 share one object.
  pixelSize = ValidSize(pixelSize);
  auto key = std::make_tuple(resolved, pixelSize, outline);
  if (const auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  SizedFont::Shared* shared = Open(resolved);
  if (!shared) return nullptr;
  return fonts_.emplace(std::move(key), std::make_unique<SizedFont>(*shared, pixelSize, outline))
      .first->second.get();
}

SizedFont::Shared* FontCache::Open(const std::string& file) {
  if (const auto it = files_.find(file); it != files_.end()) return it->second.font ? &it->second : nullptr;
  TTF_Font* font = TTF_OpenFont(FontPath(file).c_str(), kOpeningSize);
  if (!font && file != kSystemFont) {
    // The suffix keeps this warning apart from the one Resolve records under the bare name.
    if (warned_.insert(file + "#open").second)
      Debug::LogWarning("Font '" + file + "' cannot be opened (" + TTF_GetError() + "); DejaVu Sans is used instead");
    font = TTF_OpenFont(kSystemFont, kOpeningSize);
  }
  // Stored even when null, under the requested file, so later calls return at once.
  SizedFont::Shared& shared = files_.emplace(file, SizedFont::Shared{font, kOpeningSize, 0}).first->second;
  if (!font) {
    if (warned_.insert("#none").second) Debug::LogError("No font can be opened: labels are not drawn");
    return nullptr;
  }
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return &shared;
}

}  // namespace tilefall::platform
