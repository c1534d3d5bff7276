/*
 * Works out rectangle overlaps, names widget kinds and looks up texts by key and language.
 */
#include "gallery/drawn_case.h"

#include <algorithm>

namespace tilefall::gallery {

// Rectangles that do not meet give a zero extent, not a negative one: spans 0..10 and 15..20 give
// left 15, width 0.
PixelRect PixelRect::Intersection(const PixelRect& other) const {
  const int left = std::max(x, other.x), top = std::max(y, other.y);
  const int r = std::min(right(), other.right()), b = std::min(bottom(), other.bottom());
  return {left, top, std::max(0, r - left), std::max(0, b - top)};
}

const char* WidgetKindName(WidgetKind kind) {
  switch (kind) {
    case WidgetKind::Label: return "label";
    case WidgetKind::Sprite: return "sprite";
    case WidgetKind::Button: return "button";
    case WidgetKind::Toggle: return "toggle";
    case WidgetKind::List: return "list";
    case WidgetKind::Progress: return "progress";
  }
  return "widget";
}

// Nullopt means an unknown key or language; a known key whose row is too short for the language
// gives an empty string.
std::optional<std::string> LocalisationTable::Text(const std::string& key, const std::string& language) const {
  const auto row = texts.find(key);
  if (row == texts.end()) return std::nullopt;
  const auto column = std::find(languages.begin(), languages.end(), language);
  if (column == languages.end()) return std::nullopt;
  const size_t index = static_cast<size_t>(column - languages.begin());
  return index < row->second.size() ? row->second[index] : std::string();
}

// The static empty string keeps the returned reference valid when there are no languages.
const std::string& LocalisationTable::referenceLanguage() const {
  static const std::string kNone;
  return languages.empty() ? kNone : languages.front();
}

}  // namespace tilefall::gallery
