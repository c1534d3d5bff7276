#include "platform/component.h"

#include "platform/engine.h"

namespace tilefall::platform {

Component::~Component() {
  if (!destroyed_ && owner_) Engine::Instance().UnregisterComponent(this);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  if (owner_) owner_->SyncComponents();
}

bool Component::isActiveAndEnabled() const {
  return !destroyed_ && enabled_ && owner_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (destroyed_ || !owner_ || !owner_->activeInHierarchy()) return kNoRoutine;
  return Engine::Instance().Routines().Start(std::move(routine), owner_, this);
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Instance().Routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Instance().Routines().StopAllOwnedBy(this); }

void Component::Invoke(const std::string& name, double delaySeconds, std::function<void()> call) {
  if (destroyed_ || !owner_) return;
  Engine::Instance().Invoke(owner_, name, delaySeconds, std::move(call));
}

void Component::CancelInvoke(const std::string& name) { Engine::Instance().CancelInvoke(owner_, name); }

void Component::CancelInvoke() { Engine::Instance().CancelAllInvokes(owner_); }

bool Component::IsInvoking(const std::string& name) const {
  return Engine::Instance().IsInvoking(owner_, name);
}

}  // namespace tilefall::platform
