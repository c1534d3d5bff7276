/*
 * Checks CSVReader in three ways: against a table of texts with their expected records, by reading
 * back what a quoting writer wrote, and against a slow model that takes one character at a time.
 * ReadAll gathers what the callback delivers into a list, so most checks compare whole results.
 * The random tests use fixed seeds, so a failing text comes up again on the next run. The last
 * test ties the two entry points together: LoadFromString must match the model, and ReadRecords
 * must then match LoadFromString.
 */
#include "platform/csv_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "support/case_names.h"

namespace tilefall {
namespace {

using Records = std::vector<std::vector<std::string>>;

// Pass a list for indexes only when the record numbers matter; with null they are dropped.
Records ReadAll(std::string_view text, std::vector<int32_t>* indexes = nullptr) {
  Records records;
  CSVReader::LoadFromString(text, [&](int32_t index, const std::vector<std::string>& line) {
    if (indexes) indexes->push_back(index);
    // push_back copies the line. The copy is needed because the reader hands the same list object
    // to the callback for each record.
    records.push_back(line);
  });
  return records;
}

struct ReaderCase {
  const char* what;
  std::string text;
  Records expected;
};

// GoogleTest finds this overload by argument lookup and prints the label of a case instead of the
// raw bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.what; }

class CsvReaderCases : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(CsvReaderCases, ReadsRecords) {
  const auto& c = GetParam();
  EXPECT_EQ(ReadAll(c.text), c.expected) << c.what;
}

// The cases differ mainly in when a cell counts as begun. "a,b," gives two cells because nothing
// follows the last comma, while "a,b,\nc" gives three in its first record because the line feed
// ends an empty cell. An opening quote also begins a cell, so "a,\"" gives "a" and an empty cell.
INSTANTIATE_TEST_SUITE_P(
    Rules, CsvReaderCases,
    ::testing::Values(
        ReaderCase{"empty text", "", {}},
        ReaderCase{"last record without a line feed", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        ReaderCase{"final line feed adds no empty record", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        ReaderCase{"final comma adds no empty cell", "a,b,", {{"a", "b"}}},
        ReaderCase{"comma before a line feed keeps the empty cell", "a,b,\nc", {{"a", "b", ""}, {"c"}}},
        ReaderCase{"empty line is one empty cell", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        ReaderCase{"empty cells between commas", ",,x", {{"", "", "x"}}},
        ReaderCase{"cells are not trimmed", " a , b \n", {{" a ", " b "}}},
        ReaderCase{"carriage returns dropped everywhere", "a\r,b\r\n\"c\r\nd\"\r\n", {{"a", "b"}, {"c\nd"}}},
        ReaderCase{"quoted comma and line feed stay in the cell", "\"x,y\nz\",w", {{"x,y\nz", "w"}}},
        ReaderCase{"doubled quote inside quotes", "\"say \"\"hi\"\"\",2", {{"say \"hi\"", "2"}}},
        ReaderCase{"text after a closing quote joins the cell", "\"ab\"cd,e", {{"abcd", "e"}}},
        ReaderCase{"quote in the middle of a cell opens quoting", "ab\"c,d\"e,f", {{"abc,de", "f"}}},
        ReaderCase{"doubled quote outside quotes is an empty quoted part", "a\"\"b", {{"ab"}}},
        ReaderCase{"closing quote as the last character", "a,\"b\"", {{"a", "b"}}},
        ReaderCase{"empty quoted cell at the end", "a,\"\"", {{"a", ""}}},
        ReaderCase{"JSON list in a quoted cell", "1,\"[1.2,1.4]\",x\n", {{"1", "[1.2,1.4]", "x"}}},
        // A text that ends in the middle of a record still delivers it.
        ReaderCase{"ends with a carriage return", "a,b\r", {{"a", "b"}}},
        ReaderCase{"ends with a comma and a carriage return", "a,\r", {{"a"}}},
        ReaderCase{"ends inside an unclosed quote after a comma", "a,\"b,", {{"a", "b,"}}},
        ReaderCase{"ends inside an unclosed quote", "a,\"b\nc", {{"a", "b\nc"}}},
        ReaderCase{"ends right after an opening quote", "a,\"", {{"a", ""}}},
        ReaderCase{"ends on a doubled quote inside quotes", "\"a\"\"", {{"a\""}}},
        ReaderCase{"only carriage returns", "\r\r", {}}),
    testing::CaseNameFrom(&ReaderCase::what));

// The index counts records, not lines of text. Here the line feed inside the quotes does not
// advance it, and the empty line takes index 2, so five lines of text give the indexes 0 to 3.
TEST(CsvReader, NumbersRecordsFromZeroIncludingEmptyLines) {
  std::vector<int32_t> indexes;
  ReadAll("h\n\"multi\nline\"\n\nlast", &indexes);
  EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2, 3}));
}

// Only the addresses are compared, so the pointer kept from the first call is never read through
// after that call.
TEST(CsvReader, ReusesOneRecordListThatTheCallbackMustCopy) {
  const std::vector<std::string>* first = nullptr;
  bool sameList = true;
  CSVReader::LoadFromString("a,b\nc\n", [&](int32_t, const std::vector<std::string>& line) {
    if (!first) first = &line;
    sameList = sameList && first == &line;
  });
  EXPECT_TRUE(sameList);
}

// There is nothing to compare here: the test passes when the call returns without throwing.
TEST(CsvReader, AnEmptyCallbackIsSkipped) { CSVReader::LoadFromString("a,b\nc", {}); }

// Writes records the way a spreadsheet would: every cell quoted, quotes doubled.
std::string WriteCsv(const Records& records) {
  std::string text;
  for (const auto& record : records) {
    for (size_t i = 0; i < record.size(); ++i) {
      // The comma goes before each cell but the first, so a record never ends in a comma.
      if (i) text += ',';
      text += '"';
      // A cell holding a"b is written as "a""b", which the reader must turn back into a single
      // quote.
      for (char c : record[i]) text += c == '"' ? std::string("\"\"") : std::string(1, c);
      text += '"';
    }
    text += '\n';
  }
  return text;
}

TEST(CsvReader, ReadsBackWhatAQuotingWriterWrote) {
  std::mt19937 random(20240611);
  // The alphabet has no carriage return on purpose: the reader drops them even inside quotes, so
  // such a cell could not come back unchanged.
  const std::string alphabet = "ab1.,\"\n [] ";
  for (int round = 0; round < 300; ++round) {
    Records records(random() % 6);
    for (auto& record : records) {
      // A record needs at least one cell. One without cells would be written as a bare line feed
      // and read back as a record with one empty cell.
      record.resize(1 + random() % 5);
      for (auto& cell : record) {
        const size_t length = random() % 7;
        for (size_t k = 0; k < length; ++k) cell += alphabet[random() % alphabet.size()];
      }
    }
    ASSERT_EQ(ReadAll(WriteCsv(records)), records) << WriteCsv(records);
  }
}

TEST(CsvReader, RandomTextNeverBreaksTheReader) {
  std::mt19937 random(7);
  // The zero character is appended on its own because building a string from a literal stops at
  // the first zero. The line feed is listed twice and is therefore drawn more often.
  const std::string alphabet = std::string("\",\r\n\n ab9.-[]{}\xEF\xBB\xBF") + std::string(1, '\0');
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const size_t length = random() % 64;
    for (size_t k = 0; k < length; ++k)
      text += (random() % 8 == 0) ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
    int32_t expected = 0;
    size_t cells = 0;
    EXPECT_NO_THROW(CSVReader::LoadFromString(text, [&](int32_t index, const std::vector<std::string>& line) {
      // The indexes must run from 0 without gaps, across whatever records the random text happens
      // to form.
      EXPECT_EQ(index, expected++);
      EXPECT_FALSE(line.empty());
      cells += line.size();
    })) << text;
    // Every cell is ended by a character of its own (separator or content).
    EXPECT_LE(cells, text.size());
  }
}

}  // namespace
}  // namespace tilefall

namespace tilefall {
namespace {

// The reading rules, one character at a time: the reader's fast runs must give
// exactly what this gives.
std::vector<std::vector<std::string>> ReadByCharacter(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string cell;
  // quoted tells whether commas and line feeds are plain content. started tells whether the
  // current cell has begun even though its text may still be empty, as it is right after an
  // opening quote.
  bool quoted = false, started = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Skipping comes before any other rule, so "a,\r" does not begin a second cell. The look-ahead
    // for a doubled quote still sees the carriage return: a quote, a carriage return and a quote
    // close and reopen the quoting and add no quote character.
    if (c == '\r') continue;
    if (c == '"') {
      started = true;
      // Outside quotes a quote opens quoting, even in the middle of a cell. Inside, two in a row
      // add one quote character and skip the second, and a single one closes. For a""b the first
      // opens, the second closes, and the cell is ab.
      if (!quoted) quoted = true;
      else if (i + 1 < text.size() && text[i + 1] == '"') cell += '"', ++i;
      else quoted = false;
    } else if ((c == ',' || c == '\n') && !quoted) {
      record.push_back(cell);
      cell.clear();
      started = false;
      // The cell was pushed just before, so an empty line still gives a record with one empty
      // cell. Clearing the record keeps its cells out of the next one.
      if (c == '\n') records.push_back(record), record.clear();
    } else {
      cell += c;
      started = true;
    }
  }
  // The text may end without a separator. With "a,\"" started is set and the empty cell is kept;
  // with "a," it is not, and the record stays at one cell.
  if (started) record.push_back(cell);
  if (!record.empty()) records.push_back(record);
  return records;
}

TEST(CsvReader, ReadsEveryTextAsTheCharacterRulesSay) {
  std::mt19937 random(99);
  // Just seven characters, so quotes, separators and carriage returns often stand side by side,
  // where the rules interact.
  const std::string alphabet = "\",\r\n ab";
  for (int round = 0; round < 5000; ++round) {
    std::string text;
    const size_t length = random() % 40;
    for (size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
    std::vector<std::vector<std::string>> read;
    CSVReader::LoadFromString(text, [&](int32_t, const std::vector<std::string>& line) { read.push_back(line); });
    ASSERT_EQ(read, ReadByCharacter(text)) << text;
    // The views give the same cells, and the same record indexes.
    std::vector<std::vector<std::string>> viewed;
    CSVReader::ReadRecords(text, [&](int32_t index, std::span<const std::string_view> cells) {
      // viewed holds the records before this one, so its size is the index expected now. A failed
      // ASSERT leaves only the lambda; the record is then not added and the comparison after the
      // call fails too.
      ASSERT_EQ(index, static_cast<int32_t>(viewed.size()));
      viewed.emplace_back(cells.begin(), cells.end());
    });
    ASSERT_EQ(viewed, read) << text;
  }
}

}  // namespace
}  // namespace tilefall
