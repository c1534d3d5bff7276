#pragma once
// Reading stored records member by member (include only in mapping .cpp files:
// this pulls in the whole JSON library). A missing or null member keeps the
// field's value (the constructor's default), unknown members are ignored, and a
// member of the wrong type also keeps the field's value but is remembered, so the
// reader can report the record as only partly read once every member was tried.
//
// A record's members are listed once, as an X-macro of member names that both the
// writer (json_member_writer.h) and the reader walk:
//   #define TILEFALL_SCORE_FIELDS(X) X(highestScore) X(itemName)
//   void from_json(const nlohmann::json& j, ScoreItemModel& record) {
//     JsonMemberReader read(j);
//     TILEFALL_SCORE_FIELDS(TILEFALL_READ_MEMBER)
//     read.Finish();
//   }
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json/json_member_rules.h"

// One member of the list, read into `record` by the reader named `read`.
#define TILEFALL_READ_MEMBER(name) read(#name, record.name);

namespace tilefall {

// Thrown by JsonMemberReader::Finish when some members did not fit their fields.
class JsonMappingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json_detail {

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Strict conversion: numbers only into numbers (integers only when whole and in
// range), booleans only into bool, strings only into strings. Throws when the
// value does not fit; returns false when it was kept only in part (a list that
// dropped some elements under `listsKeepFittingElements`).
template <typename T>
bool ReadValue(const nlohmann::json& j, T& out, const JsonMemberRules& rules) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) throw std::invalid_argument("not a boolean");
    out = j.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> value{};
    ReadValue(j, value, rules);
    out = static_cast<T>(value);
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      const auto v = j.get<uint64_t>();
      if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) throw std::out_of_range("integer out of range");
      out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
      const auto v = j.get<int64_t>();
      if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
          (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
        throw std::out_of_range("integer out of range");
      out = static_cast<T>(v);
    } else if (j.is_number_float() && rules.wholeFloatsFitIntegers) {
      const double d = j.get<double>();
      if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
          d > static_cast<double>(std::numeric_limits<T>::max()))
        throw std::out_of_range("not a whole number in range");
      out = static_cast<T>(d);
    } else {
      throw std::invalid_argument("not an integer");
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) throw std::invalid_argument("not a number");
    const double d = j.get<double>();
    // Beyond the type's range the value saturates to infinity rather than take
    // the undefined narrowing path.
    constexpr double kMax = static_cast<double>(std::numeric_limits<T>::max());
    const T value = d > kMax    ? std::numeric_limits<T>::infinity()
                    : d < -kMax ? -std::numeric_limits<T>::infinity()
                                : static_cast<T>(d);
    if (rules.floatsStayFinite && !std::isfinite(value)) throw std::out_of_range("does not fit");
    out = value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) throw std::invalid_argument("not a string");
    out = j.get<std::string>();
  } else if constexpr (IsOptional<T>::value) {
    typename T::value_type value{};
    const bool whole = ReadValue(j, value, rules);
    out = std::move(value);
    return whole;
  } else if constexpr (IsSharedPtr<T>::value) {
    auto value = std::make_shared<typename T::element_type>();
    const bool whole = ReadValue(j, *value, rules);
    out = std::move(value);
    return whole;
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) throw std::invalid_argument("not an array");
    T list;
    list.reserve(j.size());
    bool whole = true;
    for (const auto& element : j) {
      typename T::value_type value{};
      if (!rules.listsKeepFittingElements) {
        ReadValue(element, value, rules);
        list.push_back(std::move(value));
        continue;
      }
      try {
        if (!ReadValue(element, value, rules)) whole = false;
        list.push_back(std::move(value));
      } catch (const std::exception&) {
        whole = false;
      }
    }
    out = std::move(list);
    return whole;
  } else {
    // Nested records map through their own from_json.
    j.get_to(out);
  }
  return true;
}

}  // namespace json_detail

class JsonMemberReader {
 public:
  explicit JsonMemberReader(const nlohmann::json& object, JsonMemberRules rules = {})
      : object_(object), rules_(rules) {
    if (!object.is_object()) throw JsonMappingError("not a JSON object");
  }

  template <typename T>
  void operator()(const char* key, T& field) {
    const auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return;
    try {
      T value{};
      const bool whole = json_detail::ReadValue(*it, value, rules_);
      field = std::move(value);
      if (!whole) failed_.emplace_back(key);
    } catch (const std::exception&) {
      failed_.emplace_back(key);
    }
  }

  bool ok() const { return failed_.empty(); }
  const std::vector<std::string>& failedMembers() const { return failed_; }
  // Throws JsonMappingError naming the members that did not fit (names only).
  void Finish() const {
    if (failed_.empty()) return;
    std::string names;
    for (const auto& name : failed_) names += (names.empty() ? "" : ", ") + name;
    throw JsonMappingError("members of the wrong type: " + names);
  }

 private:
  const nlohmann::json& object_;
  JsonMemberRules rules_;
  std::vector<std::string> failed_;
};

}  // namespace tilefall
