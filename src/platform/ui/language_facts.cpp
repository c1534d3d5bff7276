/*
 * Answers two questions about a language from small fixed lists, comparing its English name
 * exactly, letter case included. A name missing from a list is not an error: it is shown as given,
 * or taken to run left to right.
 */
#include "platform/ui/language_facts.h"

#include <string_view>
#include <unordered_map>

namespace tilefall::platform {

const std::string& OwnLanguageName(const std::string& language) {
  static const std::unordered_map<std::string, std::string> kOwnNames = {
      {"English", "English"},
      {"Indonesian", "Bahasa Indonesia"},
      {"Portuguese", "Português"},
      {"Spanish", "Español"},
      {"Japanese", "日本語"},
      {"French", "Français"},
      {"Vietnamese", "Tiếng Việt"},
      {"Korean", "한국어"},
      {"Russian", "Русский"},
      {"Arabic", "العربية"},
      {"German", "Deutsch"},
      {"Italian", "Italiano"},
      {"Turkish", "Türkçe"},
  };
  const auto it = kOwnNames.find(language);
  // For an unknown name the result refers to the caller's own argument, which must therefore
  // outlive it.
  return it == kOwnNames.end() ? language : it->second;
}

bool IsRightToLeftLanguage(const std::string& language) {
  for (std::string_view name : {"Arabic", "Hebrew", "Persian", "Urdu"})
    if (language == name) return true;
  return false;
}

}  // namespace tilefall::platform
