#pragma once
// Behaviour attached to a scene object. The engine calls Awake once when the
// object is first active, OnEnable/OnDisable as it becomes active and enabled or
// stops being so, Start before the first Update, Update every frame while active
// and enabled, OnDestroy when it goes, and OnApplicationPause on pause and resume.
//
// A frame costs only the components that update: a component whose type keeps
// the empty `Update` leaves the engine's update list after its first frame, and a
// component with nothing to do for a while (an idle particle emitter) may leave it
// with `SuspendUpdates` and come back with `ResumeUpdates`.
#include <cstddef>
#include <cstdint>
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
  // The empty Update tells the engine that this component never updates. An
  // override must not call it.
  virtual void Update() { updates_ = false; }
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}

  // Takes this component off the per-frame updates until ResumeUpdates (Start
  // still runs first). Cheap either way; the update order is kept.
  void SuspendUpdates();
  void ResumeUpdates();
  bool updatesSuspended() const { return updatesSuspended_; }

 private:
  friend class GameObject;
  friend class Engine;

  // Packed into 32 bytes with the vtable: the update walk touches every updating
  // component each frame, and a thousand of them then fit the first-level cache.
  GameObject* owner_ = nullptr;
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool started_ : 1 = false;
  bool enableNotified_ : 1 = false;    // OnEnable ran and OnDisable has not yet
  bool destroyed_ : 1 = false;
  bool updates_ : 1 = true;            // the type overrides Update (until the empty one runs)
  bool updatesSuspended_ : 1 = false;  // the component asked for no updates for now
  bool inUpdateList_ : 1 = false;      // on the engine's list of components to update
  uint32_t liveSlot_ = 0;              // position in the engine's list of live components
  uint64_t order_ = 0;                 // registration order: the update order
};

}  // namespace tilefall::platform
