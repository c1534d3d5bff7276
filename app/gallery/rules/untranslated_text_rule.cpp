// A text the player cannot read in their language: a localisation key with no
// text in it, a key missing from the table, or the English text shown where the
// table has the language's own (a key shown by a label, or a text a screen set
// from a key's English). The keys whose English word is right in some languages
// are listed once, in language_neutral_keys.h.
#include <map>
#include <mutex>

#include "gallery/rules/language_neutral_keys.h"
#include "gallery/rules/rule.h"

namespace tilefall::gallery {
namespace {

// The keys of each English text of `table`, built once per table.
const std::multimap<std::string, std::string>& KeysByReferenceText(const LocalisationTable& table) {
  static std::mutex guard;
  static const LocalisationTable* builtFor = nullptr;
  static std::multimap<std::string, std::string> keys;
  std::lock_guard lock(guard);
  if (builtFor != &table) {
    keys.clear();
    for (const auto& [key, cells] : table.texts)
      if (!cells.empty() && !cells.front().empty()) keys.emplace(cells.front(), key);
    builtFor = &table;
  }
  return keys;
}

std::vector<Finding> Check(const DrawnCase& drawn) {
  std::vector<Finding> findings;
  if (!drawn.table) return findings;
  const LocalisationTable& table = *drawn.table;
  const std::string& reference = table.referenceLanguage();
  const bool inReference = drawn.language == reference;
  for (const ShownWidget& widget : drawn.widgets) {
    if (widget.kind != WidgetKind::Label || widget.covered || !widget.label || widget.label->text.empty()) continue;
    const ShownLabel& label = *widget.label;
    if (label.key) {
      const auto text = table.Text(*label.key, drawn.language);
      if (!text && !table.texts.count(*label.key)) {
        findings.push_back({"", widget.path, "key \"" + *label.key + "\" is not in the localisation table"});
      } else if (!text || text->empty()) {
        findings.push_back({"", widget.path, "key \"" + *label.key + "\" has no text in " + drawn.language});
      } else if (!inReference && *text == table.Text(*label.key, reference) &&
                 !IsLanguageNeutral(*label.key, drawn.language)) {
        findings.push_back({"", widget.path, "key \"" + *label.key + "\" shows the " + reference + " text \"" + *text + "\""});
      }
      continue;
    }
    if (inReference) continue;
    const auto [first, last] = KeysByReferenceText(table).equal_range(label.text);
    for (auto it = first; it != last; ++it) {
      const auto own = table.Text(it->second, drawn.language);
      if (!own || own->empty() || *own == label.text || IsLanguageNeutral(it->second, drawn.language)) continue;
      findings.push_back({"", widget.path, "shows the " + reference + " text \"" + label.text + "\" of key \"" +
                                               it->second + "\" (in " + drawn.language + ": \"" + *own + "\")"});
      break;
    }
  }
  return findings;
}

}  // namespace

static const RuleRegistration kRule{
    {"untranslated-text", "a localised text is missing in the language, or shows the English text", Check}};

}  // namespace tilefall::gallery
