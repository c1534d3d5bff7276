/*
 * Reads the font table from JSON and answers which file a language uses. Load fetches the text and
 * Parse checks it member by member, so one bad entry costs only itself while the rest still apply.
 * Text that is missing or not an object leaves the built-in default, with no languages and no
 * fallbacks.
 */
#include "platform/render/font_table.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/debug.h"
#include "platform/json_parse.h"
#include "platform/printable_text.h"
#include "platform/resources.h"
#include "platform/ui/localization.h"

namespace tilefall::platform {
namespace {
constexpr const char* kFontTableFile = "fonts/fonts.json";
}  // namespace

const std::string& FontTable::language() { return Localization::language(); }

FontTable FontTable::Load() {
  const auto text = Resources::LoadText(kFontTableFile);
  if (!text) {
    Debug::LogWarning(std::string(kFontTableFile) + " is missing; every label uses " + kBuiltInDefault);
    return {};
  }
  return Parse(*text, kFontTableFile);
}

FontTable FontTable::Parse(const std::string& text, const std::string& source) {
  FontTable table;
  const auto json = ParseJsonOrDiscarded(text);
  if (json.is_discarded() || !json.is_object()) {
    Debug::LogError(source + " is not a JSON object; every label uses " + kBuiltInDefault);
    return table;
  }
  // Members of the wrong type are left out, each named in one error.
  std::vector<std::string> wrong;
  if (const auto it = json.find("default"); it != json.end()) {
    if (it->is_string()) {
      // Without a usable "default" the member keeps its initial value, kBuiltInDefault.
      table.default_ = *it;
    } else {
      wrong.push_back("\"default\" is not a font file name");
    }
  }
  if (const auto it = json.find("languages"); it != json.end()) {
    if (it->is_object()) {
      for (const auto& [language, file] : it->items()) {
        if (file.is_string()) {
          table.languages_[language] = file;
        } else {
          // A JSON escape can put a control character into a key, so the key is made printable
          // before it is logged.
          wrong.push_back("the font of \"" + PrintableText(language) + "\" is not a font file name");
        }
      }
    } else {
      wrong.push_back("\"languages\" is not an object of language: font file name");
    }
  }
  if (const auto it = json.find("fallbacks"); it != json.end()) {
    if (it->is_array()) {
      for (const auto& file : *it) {
        if (file.is_string()) {
          table.fallbacks_.push_back(file);
        } else {
          wrong.push_back("a fallback is not a font file name");
        }
      }
    } else {
      wrong.push_back("\"fallbacks\" is not a list of font file names");
    }
  }
  if (!wrong.empty()) {
    std::string message = source + " has entries of the wrong type, which are left out: ";
    // Joins the problems with "; " between them, so a table with three bad entries logs one error,
    // not three.
    for (size_t i = 0; i < wrong.size(); ++i) message += (i ? "; " : "") + wrong[i];
    Debug::LogError(message);
  }
  // Also true for an empty list or one whose entries were all left out. With default A.ttf and
  // languages using J.ttf and A.ttf, the result is A.ttf, J.ttf: the search keeps a file from
  // being listed twice.
  if (table.fallbacks_.empty()) {
    // No list given: the default font, then every language's own.
    table.fallbacks_.push_back(table.default_);
    for (const auto& [language, file] : table.languages_)
      if (std::find(table.fallbacks_.begin(), table.fallbacks_.end(), file) == table.fallbacks_.end())
        table.fallbacks_.push_back(file);
  }
  return table;
}

const std::string& FontTable::ForLanguage(const std::string& language) const {
  // An exact match on the language name; an unlisted one gets the default.
  const auto it = languages_.find(language);
  return it == languages_.end() ? default_ : it->second;
}

}  // namespace tilefall::platform
