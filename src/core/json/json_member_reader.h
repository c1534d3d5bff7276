#pragma once
// Reading stored records member by member (include only in mapping .cpp files:
// this pulls in the whole JSON library). A missing or null member keeps the
// field's value (the constructor's default), unknown members are ignored, and a
// member of the wrong type also keeps the field's value but is remembered, so the
// reader can report the record as only partly read once every member was tried.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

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

// Strict conversion: numbers only into numbers (integers only when whole and in
// range), booleans only into bool, strings only into strings.
template <typename T>
void ReadValue(const nlohmann::json& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) throw std::invalid_argument("not a boolean");
    out = j.get<bool>();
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
    } else if (j.is_number_float()) {
      const double d = j.get<double>();
      if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
          d > static_cast<double>(std::numeric_limits<T>::max()))
        throw std::out_of_range("not a whole number in range");
      out = static_cast<T>(d);
    } else {
      throw std::invalid_argument("not a number");
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) throw std::invalid_argument("not a number");
    out = static_cast<T>(j.get<double>());
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!j.is_string()) throw std::invalid_argument("not a string");
    out = j.get<std::string>();
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) throw std::invalid_argument("not an array");
    T list;
    list.reserve(j.size());
    for (const auto& element : j) {
      typename T::value_type value{};
      ReadValue(element, value);
      list.push_back(std::move(value));
    }
    out = std::move(list);
  } else {
    // Nested records map through their own from_json.
    j.get_to(out);
  }
}

}  // namespace json_detail

// A value ready for writing: floats as the shortest decimal that reads back to the
// same float ("0.1", not "0.10000000149011612"); everything else unchanged.
inline double JsonFloat(float value) {
  if (!std::isfinite(value)) return 0.0;  // JSON has no infinities or NaN
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end = '\0';
  return std::strtod(text, nullptr);
}
inline double ToJsonValue(float value) { return JsonFloat(value); }
inline std::vector<double> ToJsonValue(const std::vector<float>& values) {
  std::vector<double> out;
  out.reserve(values.size());
  for (float v : values) out.push_back(JsonFloat(v));
  return out;
}
template <typename T>
const T& ToJsonValue(const T& value) {
  return value;
}

class JsonMemberReader {
 public:
  explicit JsonMemberReader(const nlohmann::json& object) : object_(object) {
    if (!object.is_object()) throw JsonMappingError("not a JSON object");
  }

  template <typename T>
  void operator()(const char* key, T& field) {
    const auto it = object_.find(key);
    if (it == object_.end() || it->is_null()) return;
    try {
      T value{};
      json_detail::ReadValue(*it, value);
      field = std::move(value);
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
  std::vector<std::string> failed_;
};

}  // namespace tilefall
