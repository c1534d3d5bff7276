#pragma once
// What the UI knows of a language by the name its column has in the localisation
// table ("Japanese", "Arabic"): the name its own speakers give it, shown where a
// player picks a language, and whether its lines run right to left, which turns
// the alignment of labels around (UILabel::alignment).
#include <string>

namespace tilefall::platform {

// "日本語" for "Japanese"; a name it does not know comes back as it is.
const std::string& OwnLanguageName(const std::string& language);

// Whether text of `language` is written right to left (Arabic, Hebrew, Persian, Urdu).
bool IsRightToLeftLanguage(const std::string& language);

}  // namespace tilefall::platform
