#pragma once
// A routine scheduler attached to a scene object, with two stages: routines of
// the per-frame stage resume every frame; routines of the slow-update stage
// resume once per `slowUpdatePeriod` seconds of real time (a `co_await NextFrame()`
// there waits for the next period).
#include "platform/component.h"
#include "platform/routine.h"

namespace tilefall::platform {

enum class ScheduleStage { PerFrame, SlowUpdate };

class RoutineScheduler : public Component {
 public:
  float slowUpdatePeriod() const { return slowUpdatePeriod_; }
  void SetSlowUpdatePeriod(float seconds) { slowUpdatePeriod_ = seconds; }

  RoutineHandle StartRoutine(Routine routine, ScheduleStage stage = ScheduleStage::PerFrame);
  void StopRoutine(RoutineHandle handle);
  void StopAll();
  size_t RunningCount() const { return perFrame_.Count() + slow_.Count(); }

 protected:
  void Update() override;
  void OnDestroy() override { StopAll(); }

 private:
  RoutineRunner perFrame_;
  RoutineRunner slow_;
  float slowUpdatePeriod_ = 1.0f;
  double sinceSlowTick_ = 0;
};

}  // namespace tilefall::platform
