#include "core/catalogue/catalogue_cells.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/json/json_parse.h"
#include "core/parse_number.h"

namespace tilefall::catalogue_cells {
namespace {

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Numeric cells: blanks around them and one sign allowed ("+5", " -2.5\t"; not "+-5").
// A decimal has "." as its point and an optional exponent, and must be a finite float.
constexpr NumberTextRules kCellNumber{.trim = " \t", .plus = PlusSign::BeforeDigits};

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

bool IsJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The common shape of a speed list, "[1.0,1.15,1.3]", read in one pass without
// the JSON library: numbers in JSON's grammar between commas and blanks, each
// read as a double while its digits are scanned. Anything else (and any number
// this does not take) goes to the full reader, which decides.
bool ReadPlainNumberList(std::string_view text, std::vector<float>& out) {
  const char* const data = text.data();
  const size_t size = text.size();
  size_t i = 1;  // after '['
  const auto skipBlanks = [&] {
    while (i < size && IsJsonBlank(data[i])) ++i;
  };
  // Digits from `i` into `mantissa`, counting them; returns how many there were.
  uint64_t mantissa = 0;
  int digitCount = 0;
  const auto digits = [&] {
    const size_t from = i;
    for (; i < size && IsDigit(data[i]); ++i) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(data[i] - '0');
      ++digitCount;
    }
    return i - from;
  };
  // The usual list is short: its values wait here and take one allocation of the right size.
  constexpr size_t kInline = 16;
  std::array<float, kInline> first{};
  size_t count = 0;
  std::vector<float> rest;
  skipBlanks();
  if (i < size && data[i] == ']') {
    if (i + 1 != size) return false;
    out.clear();
    return true;
  }
  while (true) {
    skipBlanks();
    const size_t start = i;
    const bool negative = i < size && data[i] == '-';
    if (negative) ++i;
    mantissa = 0;
    digitCount = 0;
    if (i < size && data[i] == '0') {
      ++i;
      ++digitCount;
    } else if (digits() == 0) {
      return false;
    }
    int fractionDigits = 0;
    if (i < size && data[i] == '.') {
      ++i;
      const int before = digitCount;
      if (digits() == 0) return false;
      fractionDigits = digitCount - before;
    }
    bool exponent = false;
    if (i < size && (data[i] == 'e' || data[i] == 'E')) {
      exponent = true;
      ++i;
      if (i < size && (data[i] == '+' || data[i] == '-')) ++i;
      const size_t from = i;
      while (i < size && IsDigit(data[i])) ++i;
      if (i == from) return false;
    }
    double value = 0;
    if (!exponent && digitCount <= 15) {
      // Up to 15 digits the mantissa and the power of ten are both exact doubles,
      // so their quotient is the correctly rounded value the standard reader gives.
      value = static_cast<double>(mantissa) / kPowersOfTenDouble[fractionDigits];
      if (negative) value = -value;
    } else {
      const auto read = std::from_chars(data + start, data + i, value);
      if (read.ec != std::errc() || read.ptr != data + i) return false;
    }
    const float kept = static_cast<float>(value);
    if (!std::isfinite(kept)) return false;
    if (count < kInline)
      first[count] = kept;
    else
      rest.push_back(kept);
    ++count;
    skipBlanks();
    if (i >= size) return false;
    if (data[i] == ',') {
      ++i;
      continue;
    }
    if (data[i] != ']' || i + 1 != size) return false;
    out.reserve(count);
    out.assign(first.begin(), first.begin() + std::min(count, kInline));
    out.insert(out.end(), rest.begin(), rest.end());
    return true;
  }
}

}  // namespace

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

// A JSON array of numbers, each read as a double and kept as a float. Nested
// arrays or objects are refused before parsing (they are never valid here).
bool ParseFloatList(std::string_view cell, std::vector<float>& out) {
  const std::string_view text = TrimBlanks(cell);
  if (!text.empty() && text.front() == '[' && ReadPlainNumberList(text, out)) return true;
  if (text.empty() || text.front() != '[') return false;
  if (text.find('[', 1) != std::string_view::npos || text.find('{') != std::string_view::npos) return false;
  const auto json = ParseJsonOrDiscarded(text);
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

}  // namespace tilefall::catalogue_cells
