/*
 * Turns tab-separated text into level rows and answers lookups on them. AppendFromText parses the
 * whole text into a temporary list, checks that list for repeated levels and only then touches
 * rows_, so a refused text leaves the table as it was. Later calls add to the same map, and a
 * level that an earlier call added counts as a repeat. GetLevelMax walks the rows through the same
 * lookup that callers use.
 */
#include "core/levels/config_user_level.h"

#include <optional>
#include <vector>

#include "core/parse_number.h"
#include "platform/debug.h"

namespace tilefall {
namespace {

// Used for error messages only; the first four names must stay in the order of the `ints` array in
// ParseRows.
constexpr const char* kColumnNames[] = {"level", "EXPInTotal", "ExpNeedtoNextLevel", "RewardRuby", "MultiExp"};
constexpr size_t kColumns = 5;

std::string_view Trim(std::string_view cell) {
  while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
  return cell;
}

// Cells may carry spaces around them and a leading '+', which is dropped.
constexpr NumberTextRules kCellNumber{.trim = " ", .plus = PlusSign::Dropped};

// Parses every data line into `rows`; on failure returns the reason.
std::optional<std::string> ParseRows(std::string_view text, std::vector<std::pair<size_t, ConfigUserLevelItem>>& rows) {
  size_t lineNumber = 0;
  size_t start = 0;
  std::vector<std::string_view> cells;
  // With `<=`, a text ending in '\n' yields one last empty line, which is skipped below. For
  // "h\n1" (size 3) start goes 0, 2, 4 and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Drops the '\r' of a CRLF ending; it would otherwise stay in the last cell, since only spaces
    // are trimmed there.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNumber == 1) continue;  // the header
    if (Trim(line).empty() || line.starts_with("//")) continue;

    cells.clear();
    size_t cellStart = 0;
    while (true) {
      size_t tab = line.find('\t', cellStart);
      // Cells are views into `text`, not copies. Adjacent tabs give an empty cell, so "1\t\t3" is
      // three cells and later columns keep their positions.
      cells.push_back(line.substr(cellStart, tab == std::string_view::npos ? std::string_view::npos : tab - cellStart));
      if (tab == std::string_view::npos) break;
      cellStart = tab + 1;
    }
    const std::string where = "line " + std::to_string(lineNumber);
    // Only too few cells are an error; cells after the fifth are ignored.
    if (cells.size() < kColumns)
      return where + ": " + std::to_string(cells.size()) + " fields, " + std::to_string(kColumns) + " expected";

    ConfigUserLevelItem item;
    int32_t* ints[] = {&item.level, &item.EXPInTotal, &item.ExpNeedtoNextLevel, &item.RewardRuby};
    for (size_t column = 0; column < 4; ++column) {
      auto value = ParseNumber<int32_t>(cells[column], kCellNumber);
      if (!value)
        return where + ", column " + std::to_string(column + 1) + " (" + kColumnNames[column] + "): \"" +
               std::string(cells[column]) + "\" is not an integer";
      *ints[column] = *value;
    }
    auto multi = ParseNumber<float>(cells[4], kCellNumber);
    if (!multi) return where + ", column 5 (MultiExp): \"" + std::string(cells[4]) + "\" is not a number";
    item.MultiExp = *multi;
    rows.emplace_back(lineNumber, item);
  }
  return std::nullopt;
}

}  // namespace

bool ConfigUserLevel::AppendFromText(std::string_view text) {
  std::vector<std::pair<size_t, ConfigUserLevelItem>> parsed;
  std::optional<std::string> error = ParseRows(text, parsed);
  if (!error) {
    // A level given twice makes the table ambiguous: refuse it rather than guess.
    std::map<int32_t, size_t> seen;
    for (const auto& [line, item] : parsed) {
      if (rows_.count(item.level) || !seen.emplace(item.level, line).second) {
        error = "line " + std::to_string(line) + ": level " + std::to_string(item.level) + " appears twice";
        break;
      }
    }
  }
  if (error) {
    Debug::LogError("Fail To Parse configSongData:" + *error + "\n" + std::string(text));
    return false;
  }
  // Each level is known to be new by now, so emplace drops no row.
  for (const auto& [line, item] : parsed) rows_.emplace(item.level, item);
  return true;
}

// The pointer leads into the map and stays valid while more rows are added, because std::map does
// not move its nodes.
const ConfigUserLevelItem* ConfigUserLevel::GetConfigUserByLevel(int32_t level) const {
  auto it = rows_.find(level);
  return it == rows_.end() ? nullptr : &it->second;
}

int32_t ConfigUserLevel::GetLevelMax() const {
  const ConfigUserLevelItem* current = GetConfigUserByLevel(1);
  if (!current) {
    Debug::LogWarning("Level table has no row for level 1; no maximum level");
    return 0;
  }
  // k is one past the level looked up last. With rows 1 to 3 and row 3 final, k goes 2, 3, 4 and
  // the result is 3.
  int32_t k = 2;
  while (current->ExpNeedtoNextLevel > 0) {
    current = GetConfigUserByLevel(k);
    ++k;
    if (!current) break;
  }
  return k - 1;
}

}  // namespace tilefall
