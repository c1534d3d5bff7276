#include "platform/clock.h"

#include <thread>

namespace tilefall::platform {

void FrameLimiter::WaitForNextFrame(int targetFrameRate) {
  using namespace std::chrono;
  auto now = steady_clock::now();
  if (targetFrameRate <= 0) {
    next_ = now;
    return;
  }
  const auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / targetFrameRate));
  if (next_ == steady_clock::time_point{} || now - next_ > period * 4) {
    // First frame, or we fell far behind (a long hitch): restart the schedule rather
    // than rushing a burst of frames to catch up.
    next_ = now + period;
    return;
  }
  std::this_thread::sleep_until(next_);
  next_ += period;
}

}  // namespace tilefall::platform
