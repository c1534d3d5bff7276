#pragma once
// The one way outside text becomes a JSON value, for every reader in every layer
// (include only in .cpp files: this pulls in the whole JSON library).
//
// Damaged text can fail in more ways than a syntax error: a number beyond double
// range ("1e999") is the library's out_of_range error, and any exception left
// uncaught would end the process. And a raw NUL byte, never valid JSON, is taken
// by the library's lexer for the end of input, so `{"diamond":999}\0garbage`
// would read as its first part: text holding one is refused before it is parsed.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tilefall::platform {

// The reason given for a number beyond double range.
inline constexpr const char* kJsonNumberOutOfRange = "a number out of range";

// The reason given for text holding a raw NUL byte at `offset` (counted from 0).
inline std::string JsonNulByteReason(size_t offset) {
  return "not valid JSON (a NUL byte at byte " + std::to_string(offset + 1) + ")";
}

// The parsed value in `out`, or false with `error` saying why. The message gives
// positions and kinds only, never the text read (it may hold secrets).
template <typename Json = nlohmann::json>
bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
    error = JsonNulByteReason(nul);
    return false;
  }
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const typename Json::parse_error& e) {
    error = "not valid JSON (byte " + std::to_string(e.byte) + ")";
  } catch (const typename Json::out_of_range& e) {
    error = e.id == 406 ? kJsonNumberOutOfRange : "not valid JSON (a value out of range)";
  } catch (const typename Json::exception&) {
    error = "not valid JSON";
  }
  return false;
}

// The parsed value, or a discarded value (is_discarded()) when the text is not
// valid JSON: the library's parse without exceptions, with the NUL rule.
template <typename Json = nlohmann::json>
Json ParseJsonOrDiscarded(std::string_view text) {
  Json out;
  std::string error;
  if (!ParseJsonText(text, out, error)) return Json(Json::value_t::discarded);
  return out;
}

// The library's throwing parse with the NUL rule: a NUL byte is the library's own
// parse_error at its position, for readers that report where the text broke.
template <typename Json = nlohmann::json>
Json ParseJsonOrThrow(std::string_view text) {
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
    throw Json::parse_error::create(101, nul + 1, "syntax error: a NUL byte is never valid JSON", nullptr);
  return Json::parse(text.begin(), text.end());
}

}  // namespace tilefall::platform
