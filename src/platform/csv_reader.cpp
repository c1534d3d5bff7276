#include "platform/csv_reader.h"

#include <array>

namespace tilefall::platform {

namespace {

// Characters that end a run of plain text, outside and inside quotes.
constexpr std::array<bool, 256> SpecialTable(bool insideQuotes) {
  std::array<bool, 256> table{};
  table[static_cast<unsigned char>('"')] = true;
  table[static_cast<unsigned char>('\r')] = true;
  if (!insideQuotes) {
    table[static_cast<unsigned char>(',')] = true;
    table[static_cast<unsigned char>('\n')] = true;
  }
  return table;
}
constexpr auto kSpecialOutside = SpecialTable(false);
constexpr auto kSpecialInside = SpecialTable(true);

}  // namespace

void CSVReader::LoadFromString(std::string_view file_contents, const ReadLineDelegate& line_reader) {
  // Cells are written straight into the record's strings, which are kept from one
  // record to the next, so a table of similar rows reuses their buffers.
  std::vector<std::string> record;
  size_t cells = 0;          // cells of the current record
  bool slotTaken = false;    // the current cell's string has been cleared for it
  int32_t index = 0;
  bool insideQuotes = false;
  bool cellStarted = false;  // something other than a carriage return was read into the current cell

  const auto slot = [&]() -> std::string& {
    if (!slotTaken) {
      if (cells == record.size()) record.emplace_back();
      else record[cells].clear();
      slotTaken = true;
    }
    return record[cells];
  };
  const auto endCell = [&] {
    slot();
    ++cells;
    slotTaken = false;
    cellStarted = false;
  };
  const auto deliver = [&] {
    if (record.size() > cells) record.resize(cells);
    if (line_reader) line_reader(index, record);
    ++index;
    cells = 0;
  };

  const char* data = file_contents.data();
  const size_t size = file_contents.size();
  size_t i = 0;
  while (i < size) {
    // A run of plain text joins the cell in one piece.
    const auto& special = insideQuotes ? kSpecialInside : kSpecialOutside;
    size_t end = i;
    while (end < size && !special[static_cast<unsigned char>(data[end])]) ++end;
    if (end > i) {
      slot().append(data + i, end - i);
      cellStarted = true;
      i = end;
      if (i == size) break;
    }
    const char c = data[i++];
    if (c == '\r') continue;
    if (c == '"') {
      cellStarted = true;
      slot();
      if (!insideQuotes) {
        insideQuotes = true;
      } else if (i < size && data[i] == '"') {
        slot().push_back('"');
        ++i;
      } else {
        insideQuotes = false;  // text after the closing quote still joins this cell
      }
      continue;
    }
    // A comma or a line feed outside quotes.
    endCell();
    if (c == '\n') deliver();
  }

  // The text ended inside a record (no final line feed). An unfinished cell joins
  // it; a record already ended by a comma keeps no trailing empty cell. This also
  // keeps the last record of a text that ends in a carriage return, inside an
  // unclosed quote, or right after an opening quote.
  if (cellStarted) endCell();
  if (cells > 0) deliver();
}

}  // namespace tilefall::platform
