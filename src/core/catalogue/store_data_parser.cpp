#include "core/catalogue/store_data_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <functional>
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


// A short plain decimal ("-12.5", "1.15") as its digits m and the count k of
// digits after the point, for the exact fast path: when m and 10^k are both
// exactly representable, m / 10^k in that type is the correctly rounded value
// the general reader gives. False for anything else (the general reader decides).
bool ShortDecimal(std::string_view text, uint64_t& mantissa, int& fractionDigits, bool& negative) {
  size_t i = 0;
  negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  mantissa = 0;
  fractionDigits = 0;
  int digits = 0;
  bool point = false;
  const size_t first = i;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (++digits > 15) return false;
      mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
      if (point) ++fractionDigits;
    } else if (c == '.' && !point && i > first) {
      point = true;
    } else {
      return false;
    }
  }
  return digits > 0 && !(point && fractionDigits == 0);
}

constexpr double kPowersOfTenDouble[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr float kPowersOfTenFloat[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Exactly what from_chars gives as a double, for short plain decimals.
bool FastDouble(std::string_view text, double& out) {
  uint64_t m = 0;
  int k = 0;
  bool negative = false;
  if (!ShortDecimal(text, m, k, negative)) return false;  // 15 digits: m < 2^53, k <= 15
  const double value = static_cast<double>(m) / kPowersOfTenDouble[k];
  out = negative ? -value : value;
  return true;
}

// Exactly what from_chars gives as a float, for short plain decimals.
bool FastFloat(std::string_view text, float& out) {
  uint64_t m = 0;
  int k = 0;
  bool negative = false;
  if (!ShortDecimal(text, m, k, negative) || m > (uint64_t{1} << 24) || k > 10) return false;
  const float value = static_cast<float>(m) / kPowersOfTenFloat[k];
  out = negative ? -value : value;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool ParseDecimal(std::string_view cell, float& out) {
  // A cell that starts and ends with a digit has no blanks or sign to handle.
  if (cell.size() >= 1 && IsDigit(cell.front()) && IsDigit(cell.back())) {
    if (FastFloat(cell, out)) return true;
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
    const std::string_view number = text.substr(start, i - start);
    if (!FastDouble(number, value)) {
      const auto read = std::from_chars(number.data(), number.data() + number.size(), value);
      if (read.ec != std::errc() || read.ptr != number.data() + number.size()) return false;
    }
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

// The first row of each key, in one flat open-addressed table sized for the
// table's rows up front: no allocation per song.
template <typename Key>
class FirstRows {
 public:
  void Reserve(size_t keys) {
    size_t size = 16;
    while (size < 2 * keys) size *= 2;
    slots_.assign(size, Slot{});
    mask_ = size - 1;
    count_ = 0;
  }
  const int32_t* Find(const Key& key) const {
    if (slots_.empty()) return nullptr;
    for (size_t i = std::hash<Key>{}(key) & mask_;; i = (i + 1) & mask_) {
      const Slot& slot = slots_[i];
      if (!slot.used) return nullptr;
      if (slot.key == key) return &slot.row;
    }
  }
  void Add(const Key& key, int32_t row) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    for (size_t i = std::hash<Key>{}(key) & mask_;; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.used) continue;
      slot = Slot{key, row, true};
      ++count_;
      return;
    }
  }

 private:
  struct Slot {
    Key key{};
    int32_t row = 0;
    bool used = false;
  };
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    Reserve(std::max<size_t>(16, old.size()));
    for (const Slot& slot : old)
      if (slot.used) Add(slot.key, slot.row);
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

size_t CountLineFeeds(std::string_view text) {
  size_t count = 0;
  const char* at = text.data();
  const char* end = at + text.size();
  while (const void* found = std::memchr(at, '\n', static_cast<size_t>(end - at))) {
    ++count;
    at = static_cast<const char*>(found) + 1;
  }
  return count;
}

class Parser {
 public:
  StoreDataParseResult Run(std::string_view csv) {
    store_ = std::make_shared<StoreDataModel>();
    // Room for every row (a line feed per row at most), so no list grows while read.
    const size_t rows = std::max(kSongListCapacity, CountLineFeeds(csv) + 1);
    store_->listAllSongs.reserve(rows);
    store_->listNormalSongs.reserve(rows);
    store_->listPremiumSongs.reserve(rows);
    store_->listHotSongs.reserve(rows);
    store_->listNewSongs.reserve(rows);
    firstRowOfId_.Reserve(rows);
    firstRowOfStoreId_.Reserve(rows);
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
    const int32_t* id = firstRowOfId_.Find(song.ID);
    const int32_t* storeId = firstRowOfStoreId_.Find(song.storeID);
    if (id) {
      warnings_.push_back("row " + std::to_string(row) + " repeats the ID " + std::to_string(song.ID) + " of row " +
                          std::to_string(*id) + "; only the first is kept");
      return true;
    }
    if (storeId) {
      warnings_.push_back("row " + std::to_string(row) + " repeats the storeID " + QuoteCell(song.storeID) +
                          " of row " + std::to_string(*storeId) + "; only the first is kept");
      return true;
    }
    firstRowOfId_.Add(song.ID, row);
    firstRowOfStoreId_.Add(song.storeID, row);
    return false;
  }

  std::shared_ptr<StoreDataModel> store_;
  FirstRows<int32_t> firstRowOfId_;
  FirstRows<std::string_view> firstRowOfStoreId_;  // views of the kept songs' own storeID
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
