#pragma once
// Behaviour attached to a scene object. The engine calls Awake once when the
// object is first active, OnEnable/OnDisable as it becomes active and enabled or
// stops being so, Start before the first Update, Update every frame while active
// and enabled, OnDestroy when it goes, and OnApplicationPause on pause and resume.
#include <functional>
#include <string>

#include "platform/routine.h"

namespace tilefall::platform {

class GameObject;

class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  template <typename T>
  T* GetComponent() const;

  // Routines started here stop when this component or its object is destroyed or deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Delayed calls by name on this component's object (game time).
  void Invoke(const std::string& name, double delaySeconds, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

 protected:
  Component() = default;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  size_t updateSlot_ = 0;  // position in the engine's update list
};

}  // namespace tilefall::platform
