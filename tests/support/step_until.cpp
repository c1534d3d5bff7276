/*
 * Alternates a check of done(), one engine step and a 2 ms real sleep; done() is tested before the
 * clock, so a condition that already holds succeeds even with a zero limit.
 */
#include "support/step_until.h"

#include <chrono>
#include <thread>

#include "platform/engine.h"

namespace tilefall::testing {

bool StepUntil(const std::function<bool()>& done, double frameSeconds, double realLimitSeconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realLimitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    platform::Engine::Instance().Step(frameSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace tilefall::testing
