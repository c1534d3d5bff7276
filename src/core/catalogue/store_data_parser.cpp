#include "core/catalogue/store_data_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "core/parse_number.h"
#include "platform/csv_reader.h"
#include "platform/debug.h"

namespace tilefall {
namespace {

// Required columns, in the order their cells fill a song.
enum Column : size_t {
  kID,
  kName,
  kAuthor,
  kSongURL,
  kFileVersion,
  kStoreID,
  kPrice,
  kStarsToUnlock,
  kLvToUnlock,
  kMaxBPM,
  kTickPerTile,
  kSpeedModifier,
  kSpeedPerStar,
  kType,
  kIsZuzevUveza,
  kRequiredColumnCount,
};

constexpr std::array<const char*, kRequiredColumnCount> kRequiredColumns = {
    "ID",         "name",   "author",        "songURL",      "fileVersion",
    "storeID",    "price",  "starsToUnlock", "LvToUnlock",   "maxBPM",
    "tickPerTile", "speedModifier", "speedPerStar", "type", "isZuzevUveza",
};
constexpr const char* kBattleSpeedColumn = "BattleSpeedChange";  // optional; 1 when missing or unreadable

constexpr size_t kSongListCapacity = 100;
constexpr size_t kColumnMapCapacity = 10;

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Numeric cells: blanks around them and one sign allowed ("+5", " -2.5\t"; not "+-5").
// A decimal has "." as its point and an optional exponent, and must be a finite float.
constexpr NumberTextRules kCellNumber{.trim = " \t", .plus = PlusSign::BeforeDigits};

bool ParseInt32(std::string_view cell, int32_t& out) {
  // The usual cell, up to nine digits with an optional minus, read on the spot;
  // anything else goes through the general rules.
  const size_t sign = !cell.empty() && cell.front() == '-' ? 1 : 0;
  if (cell.size() > sign && cell.size() - sign <= 9) {
    int32_t value = 0;
    size_t k = sign;
    for (; k < cell.size(); ++k) {
      const unsigned digit = static_cast<unsigned char>(cell[k]) - '0';
      if (digit > 9) break;
      value = value * 10 + static_cast<int32_t>(digit);
    }
    if (k == cell.size()) {
      out = sign ? -value : value;
      return true;
    }
  }
  const auto value = ParseNumber<int32_t>(cell, kCellNumber);
  if (value) out = *value;
  return value.has_value();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ParseDecimal(std::string_view cell, float& out) {
  // A cell that starts and ends with a digit has no blanks or sign to handle.
  if (cell.size() >= 1 && IsDigit(cell.front()) && IsDigit(cell.back())) {
    float value = 0;
    const auto read = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (read.ec == std::errc() && read.ptr == cell.data() + cell.size() && std::isfinite(value)) {
      out = value;
      return true;
    }
  }
  const auto value = ParseNumber<float>(cell, kCellNumber);
  if (value) out = *value;
  return value.has_value();
}

bool IsJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The common shape of a speed list, "[1.0,1.15,1.3]", read without the JSON
// library: numbers in JSON's grammar between commas and blanks. Anything else
// (and any number this does not take) goes to the full reader, which decides.
bool ReadPlainNumberList(std::string_view text, std::vector<float>& out) {
  size_t i = 1;  // after '['
  const auto skipBlanks = [&] {
    while (i < text.size() && IsJsonBlank(text[i])) ++i;
  };
  const auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  std::vector<float> values;
  values.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1);  // one allocation
  skipBlanks();
  if (i < text.size() && text[i] == ']') {
    if (i + 1 != text.size()) return false;
    out.clear();
    return true;
  }
  while (true) {
    skipBlanks();
    const size_t start = i;
    if (i < text.size() && text[i] == '-') ++i;
    if (i < text.size() && text[i] == '0') ++i;
    else if (digits() == 0) return false;
    if (i < text.size() && text[i] == '.') {
      ++i;
      if (digits() == 0) return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
      ++i;
      if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
      if (digits() == 0) return false;
    }
    double value = 0;
    const auto read = std::from_chars(text.data() + start, text.data() + i, value);
    if (read.ec != std::errc() || read.ptr != text.data() + i) return false;
    const float kept = static_cast<float>(value);
    if (!std::isfinite(kept)) return false;
    values.push_back(kept);
    skipBlanks();
    if (i >= text.size()) return false;
    if (text[i] == ',') {
      ++i;
      continue;
    }
    if (text[i] != ']' || i + 1 != text.size()) return false;
    out = std::move(values);
    return true;
  }
}

// A JSON array of numbers, each read as a double and kept as a float. Nested
// arrays or objects are refused before parsing (they are never valid here).
bool ParseFloatList(std::string_view cell, std::vector<float>& out) {
  const std::string_view text = TrimBlanks(cell);
  if (!text.empty() && text.front() == '[' && ReadPlainNumberList(text, out)) return true;
  if (text.empty() || text.front() != '[') return false;
  if (text.find('[', 1) != std::string_view::npos || text.find('{') != std::string_view::npos) return false;
  const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_array()) return false;
  std::vector<float> values;
  values.reserve(json.size());
  for (const auto& item : json) {
    if (!item.is_number()) return false;
    // Beyond float range is refused before the narrowing, which would be undefined.
    const double wide = item.get<double>();
    if (!std::isfinite(wide) || std::fabs(wide) > std::numeric_limits<float>::max()) return false;
    values.push_back(static_cast<float>(wide));
  }
  out = std::move(values);
  return true;
}

// A cell shown in a message: quoted, control characters escaped, long text cut.
std::string QuoteCell(std::string_view cell) {
  constexpr size_t kMaxShown = 40;
  std::string shown = "\"";
  for (size_t i = 0; i < cell.size() && i < kMaxShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(cell[i]);
    if (c == '"' || c == '\\') {
      shown += '\\';
      shown += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xf];
    } else {
      shown += static_cast<char>(c);
    }
  }
  shown += '"';
  if (cell.size() > kMaxShown) shown += "...";
  return shown;
}

std::string CellError(int32_t row, const char* column, std::string_view cell, const char* what) {
  return "row " + std::to_string(row) + ", column \"" + column + "\": " + QuoteCell(cell) + " " + what;
}

StoreDataParseResult Rejected(std::string error) {
  StoreDataParseResult result;
  result.error = std::move(error);
  return result;
}

using Cells = std::span<const std::string_view>;

class Parser {
 public:
  StoreDataParseResult Run(std::string_view csv) {
    store_ = std::make_shared<StoreDataModel>();
    // Room for every row (a line feed per row at most), so no list grows while read.
    const size_t rows = std::max(kSongListCapacity, static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n')) + 1);
    store_->listAllSongs.reserve(rows);
    store_->listNormalSongs.reserve(rows);
    store_->listPremiumSongs.reserve(rows);
    store_->listHotSongs.reserve(rows);
    store_->listNewSongs.reserve(rows);
    columns_.reserve(kColumnMapCapacity);

    CSVReader::ReadRecords(csv, [this](int32_t index, Cells line) {
      if (!error_.empty()) return;
      if (index == 0)
        ReadHeader(line);
      else
        ReadSong(index, line);
    });
    if (error_.empty() && !sawHeader_) error_ = "the table has no header row";
    if (!error_.empty()) return Rejected(error_);
    store_->version = 0;
    StoreDataParseResult result;
    result.noSongs = store_->listAllSongs.empty();
    result.storeData = std::move(store_);
    result.warnings = std::move(warnings_);
    return result;
  }

 private:
  void ReadHeader(Cells line) {
    sawHeader_ = true;
    headerCellCount_ = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
      const std::string name(line[i]);
      const bool inserted = columns_.emplace(name, i).second;
      // Two columns of the same known name leave it unclear which one counts.
      if (!inserted && IsKnownColumn(name)) {
        error_ = "the header (row 0) names the column \"" + name + "\" twice";
        return;
      }
    }
    for (size_t c = 0; c < kRequiredColumnCount; ++c) {
      const auto it = columns_.find(kRequiredColumns[c]);
      if (it == columns_.end()) {
        error_ = std::string("the header (row 0) lacks the column \"") + kRequiredColumns[c] + "\"";
        return;
      }
      required_[c] = it->second;
    }
    if (const auto it = columns_.find(kBattleSpeedColumn); it != columns_.end()) battleSpeed_ = it->second;
  }

  static bool IsKnownColumn(const std::string& name) {
    if (name == kBattleSpeedColumn) return true;
    for (const char* required : kRequiredColumns)
      if (name == required) return true;
    return false;
  }

  void ReadSong(int32_t row, Cells line) {
    if (line.size() != headerCellCount_) return;  // a ragged row is skipped, its neighbours still count
    const auto cell = [&](Column c) -> std::string_view { return line[required_[c]]; };
    const auto readInt = [&](Column c, int32_t& field) {
      if (ParseInt32(cell(c), field)) return true;
      error_ = CellError(row, kRequiredColumns[c], cell(c), "is not an integer");
      return false;
    };

    auto song = std::make_shared<SongDataModel>();
    song->battleSpeedFactor = 1;
    if (!readInt(kID, song->ID)) return;
    song->name = cell(kName);
    song->author = cell(kAuthor);
    song->songURL = cell(kSongURL);
    if (!readInt(kFileVersion, song->version)) return;
    song->storeID = cell(kStoreID);
    if (!readInt(kPrice, song->pricePrimary)) return;
    if (!readInt(kStarsToUnlock, song->starsToUnlock)) return;
    if (!readInt(kLvToUnlock, song->LvToUnlock)) return;
    int32_t maxBPM = 0;
    if (!readInt(kMaxBPM, maxBPM)) return;
    song->maxBPM = static_cast<float>(maxBPM);
    if (!readInt(kTickPerTile, song->ticksPerTile)) return;
    if (!ParseDecimal(cell(kSpeedModifier), song->speedModifier)) {
      error_ = CellError(row, kRequiredColumns[kSpeedModifier], cell(kSpeedModifier), "is not a decimal number");
      return;
    }
    if (!cell(kSpeedPerStar).empty()) {
      std::vector<float> speeds;
      if (!ParseFloatList(cell(kSpeedPerStar), speeds)) {
        error_ = CellError(row, kRequiredColumns[kSpeedPerStar], cell(kSpeedPerStar),
                           "is not a JSON array of numbers");
        return;
      }
      if (!speeds.empty()) song->speedPerStar = std::move(speeds);
    }
    int32_t type = 0;
    if (!readInt(kType, type)) return;
    song->type = static_cast<SongItemType>(type);
    if (!readInt(kIsZuzevUveza, song->isZuzevUveza)) return;
    if (battleSpeed_ && !ParseDecimal(line[*battleSpeed_], song->battleSpeedFactor)) song->battleSpeedFactor = 1;

    // Only a fully read song joins the lists, and only the first of a repeated ID or storeID.
    if (IsRepeat(row, *song)) return;
    if (song->type == SongItemType::New) store_->listNewSongs.push_back(song);
    if (song->type == SongItemType::Hot) store_->listHotSongs.push_back(song);
    if (song->pricePrimary > 0)
      store_->listPremiumSongs.push_back(song);
    else
      store_->listNormalSongs.push_back(song);
    store_->listAllSongs.push_back(std::move(song));
  }

  bool IsRepeat(int32_t row, const SongDataModel& song) {
    const auto id = firstRowOfId_.find(song.ID);
    const auto storeId = firstRowOfStoreId_.find(song.storeID);
    if (id != firstRowOfId_.end()) {
      warnings_.push_back("row " + std::to_string(row) + " repeats the ID " + std::to_string(song.ID) + " of row " +
                          std::to_string(id->second) + "; only the first is kept");
      return true;
    }
    if (storeId != firstRowOfStoreId_.end()) {
      warnings_.push_back("row " + std::to_string(row) + " repeats the storeID " + QuoteCell(song.storeID) +
                          " of row " + std::to_string(storeId->second) + "; only the first is kept");
      return true;
    }
    firstRowOfId_.emplace(song.ID, row);
    firstRowOfStoreId_.emplace(song.storeID, row);
    return false;
  }

  std::shared_ptr<StoreDataModel> store_;
  std::unordered_map<int32_t, int32_t> firstRowOfId_;
  std::unordered_map<std::string, int32_t> firstRowOfStoreId_;
  std::vector<std::string> warnings_;
  std::unordered_map<std::string, size_t> columns_;
  std::array<size_t, kRequiredColumnCount> required_{};
  std::optional<size_t> battleSpeed_;
  size_t headerCellCount_ = 0;
  bool sawHeader_ = false;
  std::string error_;
};

}  // namespace

StoreDataParseResult TryParseStoreData(std::string_view csv) {
  // A byte-order mark from an editor is not part of the first column's name.
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (csv.substr(0, kUtf8Bom.size()) == kUtf8Bom) csv.remove_prefix(kUtf8Bom.size());
  if (csv.empty()) return Rejected("the table is empty");
  try {
    return Parser().Run(csv);
  } catch (const std::exception& e) {
    return Rejected(std::string("the table could not be read: ") + e.what());
  } catch (...) {
    return Rejected("the table could not be read");
  }
}

std::shared_ptr<StoreDataModel> ParseStoreData(std::string_view csv) {
  auto result = TryParseStoreData(csv);
  if (!result.storeData) Debug::LogError("Song catalogue rejected: " + result.error);
  for (const auto& warning : result.warnings) Debug::LogWarning("Song catalogue: " + warning);
  if (result.noSongs) Debug::LogWarning("Song catalogue has no songs");
  return std::move(result.storeData);
}

}  // namespace tilefall
