#pragma once
// Writing stored records member by member, walking the same member list as the
// reader (json_member_reader.h), into nlohmann::json (keys sorted) or
// nlohmann::ordered_json (keys in list order):
//   void to_json(nlohmann::json& j, const ScoreItemModel& record) {
//     JsonMemberWriter write(j);
//     TILEFALL_SCORE_FIELDS(TILEFALL_WRITE_MEMBER)
//   }
// A record that needs nothing else has both with one line:
//   TILEFALL_JSON_MEMBERS(ScoreItemModel, TILEFALL_SCORE_FIELDS, JsonMemberRules{})
// Include only in mapping .cpp files: this pulls in the whole JSON library.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <vector>

#include "core/json/json_member_reader.h"
#include "core/json/json_member_rules.h"

// One member of the list, written from `record` by the writer named `write`.
#define TILEFALL_WRITE_MEMBER(name) write(#name, record.name);

// The to_json and from_json of a record whose members FIELDS lists, under
// `rules`; reading reads every member that fits, then throws JsonMappingError
// naming those that did not. Use at namespace tilefall scope.
#define TILEFALL_JSON_MEMBERS(Type, FIELDS, rules)              \
  void to_json(nlohmann::json& j, const Type& record) {         \
    JsonMemberWriter write(j, rules);                           \
    FIELDS(TILEFALL_WRITE_MEMBER)                               \
  }                                                             \
  void from_json(const nlohmann::json& j, Type& record) {       \
    JsonMemberReader read(j, rules);                            \
    FIELDS(TILEFALL_READ_MEMBER)                                \
    read.Finish();                                              \
  }

namespace tilefall {

// A float as the double whose shortest text reads back to the same float ("0.1",
// not "0.10000000149011612"); 0 for a value JSON cannot hold.
inline double JsonFloat(float value) {
  if (!std::isfinite(value)) return 0.0;
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}

namespace json_detail {

template <typename Json, typename T>
Json WriteValue(const T& value, const JsonMemberRules& rules) {
  if constexpr (std::is_same_v<T, float>) {
    if (std::isfinite(value)) return Json(JsonFloat(value));
    // JSON has no infinities or NaN: the library writes such a number as null.
    return Json(rules.nonFiniteFloatsAsNull ? static_cast<double>(value) : 0.0);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (IsOptional<T>::value) {
    return value ? WriteValue<Json>(*value, rules) : Json(nullptr);
  } else if constexpr (IsSharedPtr<T>::value) {
    return value ? WriteValue<Json>(*value, rules) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json list = Json::array();
    for (const typename T::value_type& element : value) {
      if constexpr (IsSharedPtr<typename T::value_type>::value)
        if (!element && !rules.emptyPointersAsNull) continue;
      list.push_back(WriteValue<Json>(element, rules));
    }
    return list;
  } else {
    // Numbers, booleans, strings, and nested records through their own to_json.
    return Json(value);
  }
}

}  // namespace json_detail

template <typename Json>
class JsonMemberWriter {
 public:
  explicit JsonMemberWriter(Json& object, JsonMemberRules rules = {}) : object_(object), rules_(rules) {
    object_ = Json::object();
  }

  template <typename T>
  void operator()(const char* key, const T& field) {
    object_[key] = json_detail::WriteValue<Json>(field, rules_);
  }

 private:
  Json& object_;
  JsonMemberRules rules_;
};

}  // namespace tilefall
