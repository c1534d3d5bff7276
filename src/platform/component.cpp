/*
 * Passes a component's requests to its object and, through engine_access, to the one engine. The
 * setters write their flag before the call that follows, because the engine reads that flag to
 * decide what changes. Starting work needs a live owner, while stopping it goes through unchecked.
 */
#include "platform/component.h"

#include "platform/engine_access.h"
#include "platform/game_object.h"

namespace tilefall::platform {

Component::~Component() {
  // A component marked destroyed by Engine::Destroy is already unregistered. One that dies without
  // that must leave here, as the engine's lists hold raw pointers.
  if (!destroyed_ && owner_) engine_access::UnregisterComponent(this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  if (owner_) owner_->SyncComponents();
}

bool Component::isActiveAndEnabled() const {
  return !destroyed_ && enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SuspendUpdates() {
  if (updatesSuspended_) return;
  updatesSuspended_ = true;
  if (owner_ && !destroyed_) engine_access::RefreshUpdating(this);
}

void Component::ResumeUpdates() {
  if (!updatesSuspended_) return;
  updatesSuspended_ = false;
  if (owner_ && !destroyed_) engine_access::RefreshUpdating(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_ || !owner_ || !owner_->activeInHierarchy()) return kNoRoutine;
  return engine_access::Routines().Start(std::move(routine), owner_, this);
}

void Component::StopRoutine(RoutineHandle handle) { engine_access::Routines().Stop(handle); }

void Component::StopAllRoutines() { engine_access::Routines().StopAllOwnedBy(this); }

void Component::Invoke(const std::string& name, double delaySeconds, std::function<void()> call) {
  if (destroyed_ || !owner_) return;
  engine_access::Invoke(owner_, name, delaySeconds, std::move(call));
}

// Calls are keyed by object and name, so this also cancels a same-named call made by another
// component of the object.
void Component::CancelInvoke(const std::string& name) { engine_access::CancelInvoke(owner_, name); }

void Component::CancelInvoke() { engine_access::CancelAllInvokes(owner_); }

bool Component::IsInvoking(const std::string& name) const {
  return engine_access::IsInvoking(owner_, name);
}

}  // namespace tilefall::platform
