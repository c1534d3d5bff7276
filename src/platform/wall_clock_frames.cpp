/*
 * Runs engine frames in a blocking loop until the condition holds, giving each the real time
 * measured since the previous one.
 */
#include "platform/wall_clock_frames.h"

#include <chrono>
#include <thread>

#include "platform/engine.h"

namespace tilefall::platform {

void StepAtWallClockUntil(const std::function<bool()>& done) {
  Engine& engine = Engine::Instance();
  auto last = std::chrono::steady_clock::now();
  while (!done()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto now = std::chrono::steady_clock::now();
    engine.Step(std::chrono::duration<double>(now - last).count());
    // Taken before the step ran, so the step's own duration counts in the next frame.
    last = now;
  }
}

}  // namespace tilefall::platform
