/*
 * Keeps one table of texts by key and language column, and tells listeners whenever the table or
 * the language changes. Loading and selecting both write the shared state, recompute the column
 * through PickColumn and only then invoke the listeners, so a listener that calls Get reads the
 * new texts. The two may come in either order: a language chosen before the table loads is kept
 * and matched to a column when it does.
 */
#include "platform/ui/localization.h"

#include <set>
#include <unordered_map>

#include "platform/callback_list.h"
#include "platform/csv_reader.h"
#include "platform/debug.h"
#include "platform/singleton.h"
#include "platform/ui/language_facts.h"

namespace tilefall::platform {

namespace {

struct Table {
  std::vector<std::string> languages;
  std::unordered_map<std::string, std::vector<std::string>> rows;  // key -> texts by language
  std::string current;
  int column = 0;  // index into languages of the current language (0 when it has none)
  bool rightToLeft = false;  // of the current language, kept as labels ask each frame
  std::set<std::string> reportedKeys;
  std::set<std::string> reportedLanguages;
  CallbackList<> listeners;
};

Table& State() {
  static WorldScoped<Table> table;
  return table.get();
}

// Must run after a change to either the language list or the current name, as the index depends on
// both. With languages {en, fr}, fr gives 1, while de gives 0 and one warning. An empty name or an
// empty list gives 0 silently.
void PickColumn(Table& t) {
  t.column = 0;
  for (size_t i = 0; i < t.languages.size(); ++i) {
    if (t.languages[i] == t.current) {
      t.column = static_cast<int>(i);
      return;
    }
  }
  if (!t.current.empty() && !t.languages.empty() && t.reportedLanguages.insert(t.current).second)
    Debug::LogWarning("Language " + t.current + " is not in the localisation table; showing " + t.languages[0]);
}

}  // namespace

bool Localization::LoadCsv(std::string_view text) {
  std::vector<std::string> languages;
  std::unordered_map<std::string, std::vector<std::string>> rows;
  CSVReader::LoadFromString(text, [&](int32_t index, const std::vector<std::string>& line) {
    if (index == 0) {
      // The first cell heads the key column, so it is dropped; the check keeps begin() + 1 from
      // passing the end of an empty row.
      languages.assign(line.begin() + (line.empty() ? 0 : 1), line.end());
      return;
    }
    if (line.empty() || line[0].empty()) return;
    std::vector<std::string> texts(line.begin() + 1, line.end());
    // A repeated key keeps its last row.
    rows.insert_or_assign(line[0], std::move(texts));
  });
  if (languages.empty()) {
    Debug::LogError("The localisation table has no languages; the current table stays");
    return false;
  }
  // The shared state is written only from here on, so a refused table leaves the old one whole.
  Table& t = State();
  t.languages = std::move(languages);
  t.rows = std::move(rows);
  t.reportedKeys.clear();
  PickColumn(t);
  t.listeners.Invoke();
  return true;
}

bool Localization::HasTable() { return !State().languages.empty(); }

const std::vector<std::string>& Localization::languages() { return State().languages; }

void Localization::LoadAndSelect(const std::string& language) {
  Table& t = State();
  t.current = language;
  t.rightToLeft = IsRightToLeftLanguage(language);
  PickColumn(t);
  t.listeners.Invoke();
}

const std::string& Localization::language() { return State().current; }

bool Localization::rightToLeft() { return State().rightToLeft; }

std::string Localization::Get(const std::string& key) {
  Table& t = State();
  const auto row = t.rows.find(key);
  if (row == t.rows.end()) {
    // Before the table is read (screens built at start-up) a key is not missing yet.
    if (HasTable() && t.reportedKeys.insert(key).second) Debug::LogWarning("Localisation key not found: " + key);
    return key;
  }
  const auto& texts = row->second;
  const size_t column = static_cast<size_t>(t.column);
  // A row may be shorter than the header: with column 2 and texts {OK, Oui} the size check fails
  // and OK is returned.
  if (column < texts.size() && !texts[column].empty()) return texts[column];
  return texts.empty() ? std::string() : texts[0];
}

bool Localization::Exists(const std::string& key) { return State().rows.count(key) > 0; }

Localization::ListenerId Localization::AddChangeListener(std::function<void()> listener) {
  return State().listeners.Add(std::move(listener));
}

void Localization::RemoveChangeListener(ListenerId id) { State().listeners.Remove(id); }

}  // namespace tilefall::platform
