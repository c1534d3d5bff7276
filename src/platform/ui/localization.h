#pragma once
// The localisation table: one column of texts per language, looked up by key.
// The table is comma-separated text whose first row names the languages after a
// key cell; each further row is a key and its text in each language. Loading
// replaces the whole table. Selecting a language refreshes every label that shows
// a key (UILocalize). A key missing from the table is shown as the key itself and
// logged once; a text left empty for a language falls back to the first language.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tilefall::platform {

class Localization {
 public:
  // Replaces the table; false (the current table kept, logged) when the text has no
  // header row with at least one language.
  static bool LoadCsv(std::string_view text);
  static bool HasTable();
  static const std::vector<std::string>& languages();

  // Makes `language` current and refreshes the labels on screen. A language the
  // table has no column for is remembered as current, is logged once, and its texts
  // come from the first language.
  static void LoadAndSelect(const std::string& language);
  static const std::string& language();
  // Whether the language in use is written right to left (labels swap left and right).
  static bool rightToLeft();
  static void SetLanguage(const std::string& language) { LoadAndSelect(language); }

  // The text of `key` in the current language.
  static std::string Get(const std::string& key);
  static bool Exists(const std::string& key);

  // Called after every change of table or language (labels follow it).
  using ListenerId = uint64_t;
  static ListenerId AddChangeListener(std::function<void()> listener);
  static void RemoveChangeListener(ListenerId id);
};

}  // namespace tilefall::platform
