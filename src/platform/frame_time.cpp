#include "platform/frame_time.h"

#include <algorithm>

#include "platform/engine.h"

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

float Time::deltaTime() { return Engine::Instance().Time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Instance().Time().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return Engine::Instance().Time().smoothDeltaTime; }
double Time::time() { return Engine::Instance().Time().time; }
double Time::unscaledTime() { return Engine::Instance().Time().unscaledTime; }
double Time::realtimeSinceStartup() { return Engine::Instance().Time().realtimeSinceStartup; }
int64_t Time::frameCount() { return Engine::Instance().Time().frameCount; }
float Time::timeScale() { return Engine::Instance().Time().timeScale; }
void Time::SetTimeScale(float scale) { Engine::Instance().SetTimeScale(scale); }

}  // namespace tilefall::platform
