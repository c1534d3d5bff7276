#pragma once
// Whole-text number reading for the game's tables and stored texts. Each reader
// of a table keeps its own rules about blanks and signs; this names them. Digits
// are read in the C locale ("." is the decimal point, no thousands separators).
#include <cstdint>
#include <optional>
#include <string_view>

namespace tilefall {

enum class PlusSign {
  Refused,       // "+5" is not a number
  BeforeDigits,  // one '+' may stand before the number: "+5", but not "++5" or "+-5"
  Dropped,       // one leading '+' is dropped, whatever follows: "+-5" reads -5
};

struct NumberTextRules {
  std::string_view trim = {};  // characters dropped from both ends first (none by default)
  PlusSign plus = PlusSign::Refused;
  bool minus = true;  // a leading '-' is accepted
};

// The whole text (after trimming) as an int32_t or a float; nothing when it is
// empty, when a character is left over, or when the value is out of range. A
// float must be finite: "inf", "nan" and numbers beyond float range are refused.
template <typename T>
std::optional<T> ParseNumber(std::string_view text, const NumberTextRules& rules = {});

extern template std::optional<int32_t> ParseNumber<int32_t>(std::string_view, const NumberTextRules&);
extern template std::optional<float> ParseNumber<float>(std::string_view, const NumberTextRules&);

}  // namespace tilefall
