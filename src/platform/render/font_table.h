#pragma once
// Which font file draws which text, read once from assets/fonts/fonts.json:
//   "default": the font of every language without its own,
//   "languages": { "<language>": "<file>" },
//   "fallbacks": [ files tried in order for characters the chosen font lacks ].
// Labels that name no font take the font of the localisation's current language.
#include <string>
#include <unordered_map>
#include <vector>

namespace tilefall::platform {

class FontTable {
 public:
  static constexpr const char* kBuiltInDefault = "DejaVuSans.ttf";

  static FontTable Load();
  static FontTable Parse(const std::string& text, const std::string& source);

  const std::string& defaultFont() const { return default_; }
  // The font of a language, or the default one.
  const std::string& ForLanguage(const std::string& language) const;
  const std::vector<std::string>& fallbacks() const { return fallbacks_; }

  // The language labels are drawn in: the localisation's current one.
  static const std::string& language();

 private:
  std::string default_ = kBuiltInDefault;
  std::unordered_map<std::string, std::string> languages_;
  std::vector<std::string> fallbacks_;
};

}  // namespace tilefall::platform
