#pragma once
// Definitions behind JsonText<T>; include only where TILEFALL_JSON_TEXT is used.
#include <exception>
#include <nlohmann/json.hpp>

#include "core/json/json_member_reader.h"
#include "core/json/json_parse.h"
#include "core/json/json_record_text.h"

namespace tilefall {

template <typename T>
std::string JsonText<T>::Write(const T& record) {
  const nlohmann::json j = record;
  // Damaged UTF-8 in a string must not make the whole record unwritable.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

template <typename T>
JsonReadResult JsonText<T>::Read(std::string_view text, T& record, std::string& error) {
  nlohmann::json j;
  if (!ParseJsonText(text, j, error)) return JsonReadResult::NotParsed;
  if (!j.is_object()) {
    error = "not a JSON object";
    return JsonReadResult::NotParsed;
  }
  try {
    from_json(j, record);
  } catch (const std::exception& e) {
    error = e.what();
    return JsonReadResult::PartlyParsed;
  }
  return JsonReadResult::Ok;
}

}  // namespace tilefall

#define TILEFALL_JSON_TEXT(Type) template struct ::tilefall::JsonText<Type>;
