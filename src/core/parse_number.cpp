/*
 * Reads a whole text as one number under the caller's rules. The text is trimmed, its sign is
 * checked against the rules, and `from_chars` must then use up everything left, or the result is
 * empty.
 */
#include "core/parse_number.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

namespace tilefall {
namespace {

// The trim sets are one or two characters: a plain loop beats a search per end.
std::string_view Trim(std::string_view text, std::string_view characters) {
  if (characters.empty()) return text;
  const auto dropped = [&](char c) {
    for (char t : characters)
      if (t == c) return true;
    return false;
  };
  size_t first = 0, last = text.size();
  while (first < last && dropped(text[first])) ++first;
  while (last > first && dropped(text[last - 1])) --last;
  return text.substr(first, last - first);
}

}  // namespace

template <typename T>
std::optional<T> ParseNumber(std::string_view text, const NumberTextRules& rules) {
  text = Trim(text, rules.trim);
  // from_chars reads a leading '-' but never a '+'.
  if (!text.empty() && text.front() == '+' && rules.plus != PlusSign::Refused) {
    text.remove_prefix(1);
    // Without this check "+-5" would go on as "-5" and be read as a number.
    if (rules.plus == PlusSign::BeforeDigits && !text.empty() && (text.front() == '+' || text.front() == '-'))
      return std::nullopt;
  }
  if (text.empty() || (!rules.minus && text.front() == '-')) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // `from_chars` stops quietly at the first character it can't use: "12a" gives 12 with `ptr` at
  // the 'a', so the end must be compared too.
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// The template's body is visible only here, so another number type needs its own line here and in
// the header.
template std::optional<int32_t> ParseNumber<int32_t>(std::string_view, const NumberTextRules&);
template std::optional<float> ParseNumber<float>(std::string_view, const NumberTextRules&);

}  // namespace tilefall
