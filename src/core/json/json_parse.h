#pragma once
// Parsing outside text into a JSON value with every library exception caught
// (include only in mapping .cpp files: this pulls in the whole JSON library).
// Damaged text can fail in more ways than a syntax error: a number beyond double
// range ("1e999") is the library's out_of_range error, and any of them left
// uncaught would end the process.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tilefall {

// The reason given for a number beyond double range.
inline constexpr const char* kJsonNumberOutOfRange = "a number out of range";

// The parsed value in `out`, or false with `error` saying why. The message gives
// positions and kinds only, never the text read (it may hold secrets).
inline bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error) {
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    error = "not valid JSON (byte " + std::to_string(e.byte) + ")";
  } catch (const nlohmann::json::out_of_range& e) {
    error = e.id == 406 ? kJsonNumberOutOfRange : "not valid JSON (a value out of range)";
  } catch (const nlohmann::json::exception&) {
    error = "not valid JSON";
  }
  return false;
}

}  // namespace tilefall
