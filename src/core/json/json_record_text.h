#pragma once
// The text form of a stored record, without the JSON library in the header.
// A record type T takes part when it has to_json/from_json for nlohmann::json
// (found by argument-dependent lookup) and one mapping .cpp instantiates
//   TILEFALL_JSON_TEXT(T)
// after including "core/json/json_record_text_impl.h" (at namespace tilefall or global scope).
#include <string>
#include <string_view>

namespace tilefall {

enum class JsonReadResult {
  Ok,            // every member read
  NotParsed,     // not JSON, or not a JSON object: nothing was read
  PartlyParsed,  // an object, but some members did not fit: the others were read
};

template <typename T>
struct JsonText {
  // Compact JSON (no whitespace between tokens).
  static std::string Write(const T& record);
  // Maps the text onto `record` (which keeps its values for missing members);
  // `error` says what went wrong (positions and member names, never values).
  static JsonReadResult Read(std::string_view text, T& record, std::string& error);
};

}  // namespace tilefall
