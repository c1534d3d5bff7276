/*
 * Turns the packed localisation CSV into a table: the first row names the languages, and each
 * later row holds a key and its texts in the same column order. A table without languages is
 * refused with an error.
 */
#include "gallery/packed_localisation.h"

#include "core/config/packed_data_folder.h"
#include "core/files/file_size_limits.h"
#include "platform/bounded_file_read.h"
#include "platform/csv_reader.h"

namespace tilefall::gallery {

LocalisationTable ParseLocalisation(const std::string& csv) {
  LocalisationTable table;
  platform::CSVReader::LoadFromString(csv, [&](int32_t index, const std::vector<std::string>& cells) {
    if (cells.empty()) return;
    if (index == 0) {
      table.languages.assign(cells.begin() + 1, cells.end());
      return;
    }
    if (cells[0].empty()) return;
    // A repeated key replaces the earlier texts, and a short row leaves fewer texts than
    // languages, so check the size before indexing by language.
    table.texts[cells[0]].assign(cells.begin() + 1, cells.end());
  });
  return table;
}

std::optional<LocalisationTable> LoadPackedLocalisation(std::string& error) {
  const std::string name = std::string(kBuiltinDataFolder) + "MultiLangu.csv";
  const auto text = platform::LoadResourceWithin(name, kTableFileBound);
  if (!text) {
    error = "cannot read the packed localisation table " + name;
    return std::nullopt;
  }
  LocalisationTable table = ParseLocalisation(*text);
  if (table.languages.empty()) {
    error = "the packed localisation table " + name + " names no language";
    return std::nullopt;
  }
  return table;
}

}  // namespace tilefall::gallery
