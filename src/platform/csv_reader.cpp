#include "platform/csv_reader.h"

namespace tilefall::platform {

void CSVReader::LoadFromString(std::string_view file_contents, const ReadLineDelegate& line_reader) {
  std::string cell;
  std::vector<std::string> record;
  int32_t index = 0;
  bool insideQuotes = false;
  bool cellStarted = false;  // something other than a carriage return was read into the current cell

  const auto deliver = [&] {
    if (line_reader) line_reader(index, record);
    ++index;
    record.clear();
  };
  const auto endCell = [&] {
    record.push_back(std::move(cell));
    cell.clear();
    cellStarted = false;
  };

  const size_t size = file_contents.size();
  for (size_t i = 0; i < size; ++i) {
    const char c = file_contents[i];
    if (c == '\r') continue;
    if (c == '"') {
      cellStarted = true;
      if (!insideQuotes) {
        insideQuotes = true;
      } else if (i + 1 < size && file_contents[i + 1] == '"') {
        cell.push_back('"');
        ++i;
      } else {
        insideQuotes = false;  // text after the closing quote still joins this cell
      }
      continue;
    }
    if ((c == ',' || c == '\n') && !insideQuotes) {
      endCell();
      if (c == '\n') deliver();
      continue;
    }
    cell.push_back(c);
    cellStarted = true;
  }

  // The text ended inside a record (no final line feed). An unfinished cell joins
  // it; a record already ended by a comma keeps no trailing empty cell. This also
  // keeps the last record of a text that ends in a carriage return, inside an
  // unclosed quote, or right after an opening quote.
  if (cellStarted) endCell();
  if (!record.empty()) deliver();
}

}  // namespace tilefall::platform
