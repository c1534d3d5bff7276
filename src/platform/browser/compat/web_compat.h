// Read ahead of every source of the web build: the gaps of emscripten's C++
// library (libc++ 13) that the game's sources step into, each filled here so the
// sources stay the same for both targets. The desktop build never sees this
// folder. (<coroutine> is the file of that name beside this one.)
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

// libc++ 13 has <charconv> for integers only. The floating-point forms below
// give what the standard ones give for the plain (shortest round trip) writer
// and the general-format reader: built on printf and strtod, whose "C" locale
// is the only one a page has.
// The forms themselves are plain functions, so a desktop test compares them with
// the standard library's.
namespace tilefall_web_compat {
using std::errc;
using std::from_chars_result;
using std::to_chars_result;

template <typename T>
T ReadBack(const char* text) {
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// The shortest text that reads back to `value`, in fixed or scientific notation,
// whichever is shorter (fixed on a tie), as std::to_chars(first, last, value).
template <typename T>
to_chars_result ShortestText(char* first, char* last, T value) {
  std::string text;
  if (std::isnan(value)) {
    text = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    text = std::signbit(value) ? "-0" : "0";
  } else {
    char sci[48];
    const int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int digits = 1; digits <= maxDigits; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
      if (ReadBack<T>(sci) == value) break;
    }
    // sci is "-d.ddde+XX": its digits and power of ten, then the fixed form.
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string mantissa;
    for (; *p && *p != 'e'; ++p)
      if (*p != '.') mantissa += *p;
    const int exponent = std::atoi(p + 1);
    std::string fixed;
    if (exponent >= 0) {
      if (static_cast<int>(mantissa.size()) <= exponent + 1) {
        // A whole number: of the same length, the exact digits are the closest.
        char whole[320];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = whole;
      } else
        fixed = mantissa.substr(0, exponent + 1) + "." + mantissa.substr(exponent + 1);
    } else {
      fixed = "0." + std::string(-exponent - 1, '0') + mantissa;
    }
    const std::string scientific = negative ? sci + 1 : sci;
    text = (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
  }
  if (static_cast<size_t>(last - first) < text.size()) return {last, errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), errc()};
}

// A number in the general format at the start of [first, last), as
// std::from_chars(first, last, value): no leading space or '+', no "0x" prefix;
// a value out of the type's range is refused and `value` left as it was.
template <typename T>
from_chars_result ReadNumber(const char* first, const char* last, T& value) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                     *p == 'n' || *p == 'N'))
    return {first, errc::invalid_argument};
  std::string text(first, last);
  // strtod would read "0x1p3" whole; the general format reads its "0".
  const size_t zero = text[0] == '-' ? 1 : 0;
  if (text.size() > zero + 1 && text[zero] == '0' && (text[zero + 1] == 'x' || text[zero + 1] == 'X'))
    text.resize(zero + 1);
  char* end = nullptr;
  errno = 0;
  T read;
  if constexpr (sizeof(T) == sizeof(float))
    read = std::strtof(text.c_str(), &end);
  else
    read = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && (std::isinf(read) || read == 0)) return {stop, errc::result_out_of_range};
  value = read;
  return {stop, errc()};
}

}  // namespace tilefall_web_compat

#ifdef __EMSCRIPTEN__
namespace std {
inline to_chars_result to_chars(char* first, char* last, float value) {
  return ::tilefall_web_compat::ShortestText(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return ::tilefall_web_compat::ShortestText(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return ::tilefall_web_compat::ReadNumber(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return ::tilefall_web_compat::ReadNumber(first, last, value);
}

}  // namespace std
#endif  // __EMSCRIPTEN__
#endif  // __cplusplus
