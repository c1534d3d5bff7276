#pragma once
// Reader of comma-separated text: cells split on commas, records on line feeds,
// double quotes protect commas, line feeds and doubled quotes. Carriage returns
// are dropped everywhere. Cells are kept exactly as written (no trimming).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tilefall::platform {

class CSVReader {
 public:
  // Called once per record with its index (0 for the first) and its cells. The
  // same list is reused for the next record, so copy what you keep.
  using ReadLineDelegate = std::function<void(int32_t line_index, const std::vector<std::string>& line)>;

  // Reads every record of `file_contents` in order. An empty text gives no
  // records, a final line feed gives no extra empty record, a final comma no
  // trailing empty cell, and an empty line is a record of one empty cell.
  static void LoadFromString(std::string_view file_contents, const ReadLineDelegate& line_reader);
};

}  // namespace tilefall::platform

namespace tilefall {
using platform::CSVReader;
}  // namespace tilefall
