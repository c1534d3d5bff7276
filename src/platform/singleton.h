#pragma once
// Process-wide managers. `SingletonMono<T>` lives on a scene object: the first
// `Instance()` returns the cached instance, else finds one in the loaded scenes,
// else makes a new scene object "[@" + type name + "]" holding a new T (kept across
// scene changes). `Singleton<T>` is the same for plain objects, made with T's
// default constructor. `Engine::ResetWorld()` clears both kinds.
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/singleton_registry.h"
#include "platform/type_name.h"

namespace tilefall::platform {

template <typename T>
class SingletonMono : public Component {
 public:
  static T& Instance() {
    if (instance_ && !instance_->IsDestroyed()) return *instance_;
    instance_ = nullptr;
    self_ = nullptr;
    if (T* found = Engine::Instance().FindObjectOfType<T>(true)) {
      instance_ = found;
      self_ = found;
      return *instance_;
    }
    GameObject* holder = Engine::Instance().CreateObject("[@" + TypeName<T>() + "]");
    Engine::Instance().DontDestroyOnLoad(holder);
    instance_ = holder->AddComponent<T>();
    self_ = instance_;
    return *instance_;
  }
  static bool IsInstanceValid() { return instance_ != nullptr && !instance_->IsDestroyed(); }
  // Renames the holder object to the type's plain name.
  void Reset() { gameObject().SetName(TypeName<T>()); }

 protected:
  SingletonMono() = default;
  ~SingletonMono() override {
    if (self_ == this) {
      instance_ = nullptr;
      self_ = nullptr;
    }
  }

 private:
  static inline T* instance_ = nullptr;
  static inline const SingletonMono* self_ = nullptr;  // the same object, for the destructor's check
};

template <typename T>
class Singleton {
 public:
  static T& Instance() {
    if (!instance_) {
      instance_ = std::make_unique<T>();
      if (!registered_) {
        registered_ = true;
        SingletonRegistry::Add([] { instance_.reset(); });
      }
    }
    return *instance_;
  }
  static bool IsInstanceValid() { return instance_ != nullptr; }
  static void Reset() { instance_.reset(); }

 protected:
  Singleton() = default;

 private:
  static inline std::unique_ptr<T> instance_;
  static inline bool registered_ = false;
};

}  // namespace tilefall::platform
