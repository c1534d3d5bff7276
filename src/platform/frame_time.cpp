#include "platform/frame_time.h"

#include <algorithm>

#include "platform/engine_access.h"

namespace tilefall::platform {

float FrameTimeSmoother::Next(float realDelta) {
  const double dt = std::max(0.0f, realDelta);
  if (!started_) {
    started_ = true;
    average_ = dt;
  } else {
    average_ += (dt - average_) * kAverageWeight;
  }
  const double owedBefore = realSum_ - smoothSum_;  // always within [0, previous frame]
  realSum_ += dt;
  // Pay back a share of what is owed on top of the average frame, then clamp so the
  // smoothed sum never runs ahead of real time and lags it by at most this frame.
  double smooth = average_ + owedBefore * kCatchUpFraction;
  smooth = std::clamp(smooth, owedBefore, owedBefore + dt);
  smoothSum_ += smooth;
  return static_cast<float>(smooth);
}

void FrameTimeSmoother::Reset() { *this = FrameTimeSmoother(); }

float Time::deltaTime() { return engine_access::Time().deltaTime; }
float Time::unscaledDeltaTime() { return engine_access::Time().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return engine_access::Time().smoothDeltaTime; }
double Time::time() { return engine_access::Time().time; }
double Time::unscaledTime() { return engine_access::Time().unscaledTime; }
double Time::realtimeSinceStartup() { return engine_access::Time().realtimeSinceStartup; }
int64_t Time::frameCount() { return engine_access::Time().frameCount; }
float Time::timeScale() { return engine_access::Time().timeScale; }
void Time::SetTimeScale(float scale) { engine_access::SetTimeScale(scale); }

}  // namespace tilefall::platform
