#pragma once
// The level table. Its text is tab-separated, one row per line, in the column
// order of ConfigUserLevelItem (level, EXPInTotal, ExpNeedtoNextLevel,
// RewardRuby, MultiExp), "." as decimal separator. The first line is a header
// and is skipped whatever it holds; empty lines and lines starting with "//" are
// skipped too. Rows are looked up by their level.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "core/levels/config_user_level_item.h"

namespace tilefall {

class ConfigUserLevel {
 public:
  static constexpr const char* TableName = "ConfigUserLevel";

  // Parses `text` and adds its rows. A text that does not parse (a short row, a
  // cell that is not a number, a level given twice) adds nothing: the error
  // "Fail To Parse configSongData:" with the reason and the whole text is logged
  // and false returned.
  bool AppendFromText(std::string_view text);

  // The row of that level, or nullptr when the table has none.
  const ConfigUserLevelItem* GetConfigUserByLevel(int32_t level) const;

  // Walks the rows from level 1 while each has experience to a next level and
  // returns the last level reached (n for rows 1..n whose row n is final). A
  // table without a row for level 1 gives 0, with a warning.
  int32_t GetLevelMax() const;

  size_t Count() const { return rows_.size(); }
  const std::map<int32_t, ConfigUserLevelItem>& Rows() const { return rows_; }

 private:
  std::map<int32_t, ConfigUserLevelItem> rows_;
};

}  // namespace tilefall
