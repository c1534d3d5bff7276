/*
 * Two runners share one frame update: the first is ticked every frame, the second whenever enough
 * unscaled time has built up.
 */
#include "platform/routine_scheduler.h"

#include <algorithm>
#include <cmath>

#include "platform/frame_time.h"

namespace tilefall::platform {

RoutineHandle RoutineScheduler::StartRoutine(Routine routine, ScheduleStage stage) {
  auto& runner = stage == ScheduleStage::PerFrame ? perFrame_ : slow_;
  return runner.Start(std::move(routine), &gameObject(), this);
}

void RoutineScheduler::StopRoutine(RoutineHandle handle) {
  perFrame_.Stop(handle);
  slow_.Stop(handle);
}

void RoutineScheduler::StopAll() {
  perFrame_.StopAll();
  slow_.StopAll();
}

void RoutineScheduler::Update() {
  perFrame_.Tick();
  sinceSlowTick_ += Time::unscaledDeltaTime();
  const double period = slowUpdatePeriod_;
  if (sinceSlowTick_ + 1e-6 >= period) {
    // One slow tick per frame at most; a long hitch does not replay missed periods.
    sinceSlowTick_ = std::max(0.0, sinceSlowTick_ - period);
    // A zero or negative period ticks every frame and carries nothing over, which also keeps fmod
    // from dividing by zero. With a period of 1 and 3.4 seconds gathered, 2.4 is left, then 0.4.
    if (period <= 0) sinceSlowTick_ = 0;
    else if (sinceSlowTick_ >= period) sinceSlowTick_ = std::fmod(sinceSlowTick_, period);
    slow_.Tick();
  }
}

}  // namespace tilefall::platform
