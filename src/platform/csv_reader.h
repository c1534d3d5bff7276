#pragma once
// Reader of comma-separated text: cells split on commas, records on line feeds,
// double quotes protect commas, line feeds and doubled quotes. Carriage returns
// are dropped everywhere. Cells are kept exactly as written (no trimming).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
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

  // The same records with their cells as views, valid only during the call: a
  // cell that needed no unquoting points into `text`, any other into the
  // reader's own buffer. Nothing is copied or allocated per cell; `onRecord` is
  // called as `onRecord(int32_t index, std::span<const std::string_view> cells)`.
  template <typename OnRecord>
  static void ReadRecords(std::string_view text, OnRecord&& onRecord) {
    ReadRecordViews(
        text,
        [](void* sink, int32_t index, std::span<const std::string_view> cells) {
          (*static_cast<std::remove_reference_t<OnRecord>*>(sink))(index, cells);
        },
        &onRecord);
  }

 private:
  using RecordSink = void (*)(void* sink, int32_t index, std::span<const std::string_view> cells);
  static void ReadRecordViews(std::string_view text, RecordSink deliver, void* sink);
};

}  // namespace tilefall::platform

namespace tilefall {
using platform::CSVReader;
}  // namespace tilefall
