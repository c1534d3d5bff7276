#pragma once
// The reviewed list of localisation keys whose text in some languages is the
// English word itself, rightly: the word those languages use. The localisation
// rule lets these show the English text in the languages named ("*": every one).
// Hand-written texts of no key ("HD", "720 x 1280", key names) are not checked.
#include <string>
#include <string_view>

namespace tilefall::gallery {

struct NeutralKey {
  const char* key;
  const char* languages;  // comma-separated column names, or "*"
};

inline constexpr NeutralKey kLanguageNeutralKeys[] = {
    {"btn_ok", "*"},
    {"pu_rewardloadfailed_btn_ok", "*"},
    {"tab_premium", "*"},
    {"song_hot", "*"},
    {"btn_no", "Spanish,Italian"},
    {"btn_home", "Italian"},
    {"settings_feedback", "German,Italian"},
    // The symbol of milliseconds, as the languages in Latin script write it.
    {"unit_ms", "Indonesian,Portuguese,Spanish,French,Vietnamese,German,Italian,Turkish"},
    {"rating_cool", "French,German"},
};

inline bool IsLanguageNeutral(const std::string& key, const std::string& language) {
  for (const NeutralKey& neutral : kLanguageNeutralKeys) {
    if (key != neutral.key) continue;
    const std::string_view languages = neutral.languages;
    if (languages == "*") return true;
    const std::string list = "," + std::string(languages) + ",";
    return list.find("," + language + ",") != std::string::npos;
  }
  return false;
}

}  // namespace tilefall::gallery
