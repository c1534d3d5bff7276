#pragma once
// Calling optional callbacks: an empty std::function is skipped.
#include <functional>
#include <utility>

namespace tilefall {

class Helpers {
 public:
  template <typename F>
  static void Callback(const F& action) {
    if (action) action();
  }

  // Passes up to four values through unchanged.
  template <typename F, typename... Values>
  static void CallbackWithValue(const F& action, Values&&... values) {
    static_assert(sizeof...(Values) >= 1 && sizeof...(Values) <= 4, "one to four values");
    if (action) action(std::forward<Values>(values)...);
  }
};

}  // namespace tilefall
