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

// A cell being read: a range of the text as long as its pieces follow one
// another there, else a copy at the end of the record's buffer.
struct Cell {
  const char* begin = nullptr;
  size_t size = 0;
  bool copied = false;  // in the buffer, from `offset`
  size_t offset = 0;
};

}  // namespace

void CSVReader::ReadRecordViews(std::string_view text, RecordSink deliver, void* sink) {
  std::vector<Cell> cells;            // of the current record; kept from record to record
  std::vector<std::string_view> views;
  std::string buffer;                 // the copied cells of the current record
  size_t count = 0;                   // cells of the current record
  bool cellOpen = false;              // cells[count] holds the cell being read
  int32_t index = 0;
  bool insideQuotes = false;
  bool cellStarted = false;           // something other than a carriage return was read into the current cell

  const auto cell = [&]() -> Cell& {
    if (!cellOpen) {
      if (count == cells.size()) cells.emplace_back();
      cells[count] = Cell{};
      cellOpen = true;
    }
    return cells[count];
  };
  const auto append = [&](const char* from, size_t size) {
    Cell& c = cell();
    if (c.copied) {
      buffer.append(from, size);
      c.size += size;
    } else if (c.size == 0) {
      c.begin = from;
      c.size = size;
    } else if (c.begin + c.size == from) {
      c.size += size;
    } else {
      // Two pieces apart in the text (a quote or a carriage return between): a copy.
      c.offset = buffer.size();
      buffer.append(c.begin, c.size);
      buffer.append(from, size);
      c.size += size;
      c.copied = true;
    }
  };
  const auto endCell = [&] {
    cell();
    ++count;
    cellOpen = false;
    cellStarted = false;
  };
  const auto deliverRecord = [&] {
    views.resize(count);
    for (size_t k = 0; k < count; ++k) {
      const Cell& c = cells[k];
      views[k] = c.copied ? std::string_view(buffer.data() + c.offset, c.size) : std::string_view(c.begin, c.size);
    }
    deliver(sink, index, std::span<const std::string_view>(views.data(), count));
    ++index;
    count = 0;
    buffer.clear();
  };

  const char* data = text.data();
  const size_t size = text.size();
  size_t i = 0;
  while (i < size) {
    // The usual cell, plain or wholly quoted and ended by a comma or a line feed,
    // is a view of the text, taken without the general rules below.
    if (!insideQuotes && !cellOpen) {
      const size_t start = i;
      const bool quoted = data[i] == '"';
      const auto& special = quoted ? kSpecialInside : kSpecialOutside;
      size_t end = quoted ? i + 1 : i;
      while (end < size && !special[static_cast<unsigned char>(data[end])]) ++end;
      const size_t after = quoted ? end + 1 : end;  // past the closing quote
      const bool closed = !quoted || (end < size && data[end] == '"');
      if (closed && after < size && (data[after] == ',' || data[after] == '\n')) {
        if (count == cells.size()) cells.emplace_back();
        cells[count++] = quoted ? Cell{data + start + 1, end - start - 1} : Cell{data + start, end - start};
        i = after + 1;
        if (data[after] == '\n') deliverRecord();
        continue;
      }
    }
    // A run of plain text joins the cell in one piece.
    const auto& special = insideQuotes ? kSpecialInside : kSpecialOutside;
    size_t end = i;
    while (end < size && !special[static_cast<unsigned char>(data[end])]) ++end;
    if (end > i) {
      append(data + i, end - i);
      cellStarted = true;
      i = end;
      if (i == size) break;
    }
    const char c = data[i++];
    if (c == '\r') continue;
    if (c == '"') {
      cellStarted = true;
      cell();
      if (!insideQuotes) {
        insideQuotes = true;
      } else if (i < size && data[i] == '"') {
        append(data + i - 1, 1);  // a doubled quote is one quote
        ++i;
      } else {
        insideQuotes = false;  // text after the closing quote still joins this cell
      }
      continue;
    }
    // A comma or a line feed outside quotes.
    endCell();
    if (c == '\n') deliverRecord();
  }

  // The text ended inside a record (no final line feed). An unfinished cell joins
  // it; a record already ended by a comma keeps no trailing empty cell. This also
  // keeps the last record of a text that ends in a carriage return, inside an
  // unclosed quote, or right after an opening quote.
  if (cellStarted) endCell();
  if (count > 0) deliverRecord();
}

// The views of ReadRecordViews copied into strings that are kept from one record
// to the next, so a table of similar rows reuses their buffers.
void CSVReader::LoadFromString(std::string_view file_contents, const ReadLineDelegate& line_reader) {
  std::vector<std::string> record;
  ReadRecords(file_contents, [&](int32_t index, std::span<const std::string_view> cells) {
    if (record.size() > cells.size()) record.resize(cells.size());
    for (size_t k = 0; k < cells.size(); ++k) {
      if (k < record.size()) record[k].assign(cells[k]);
      else record.emplace_back(cells[k]);
    }
    if (line_reader) line_reader(index, record);
  });
}

}  // namespace tilefall::platform
