#pragma once
// What a world reset (`Engine::ResetWorld()`) puts back: every singleton and every
// world-scoped value registers its reset here. Kept apart from singleton.h, which
// builds on the engine, so that the engine can run the resets without including it.
#include <functional>

namespace tilefall::platform {

class SingletonRegistry {
 public:
  static void Add(std::function<void()> reset);
  static void ResetAll();
};

// A process-wide value that every world reset puts back to its default: settings,
// test seams and caches. Meant as a function-local static.
template <typename T>
class WorldScoped {
 public:
  T& get() {
    if (!registered_) {
      registered_ = true;
      SingletonRegistry::Add([this] { value_ = T{}; });
    }
    return value_;
  }

 private:
  T value_{};
  bool registered_ = false;
};

}  // namespace tilefall::platform
