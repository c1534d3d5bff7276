#pragma once
// Where the engine's sense of real time comes from: the wall clock in the game,
// a manual clock that tests advance frame by frame.
#include <chrono>

namespace tilefall::platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the clock was made.
  virtual double NowSeconds() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  double NowSeconds() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
 public:
  double NowSeconds() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
};

// Holds the app's loop to its target frame rate: headless and some windowed
// renderers ignore vsync, so the loop waits out the rest of each frame itself.
class FrameLimiter {
 public:
  // Sleeps until the next frame is due; a target of 0 or less means no limit.
  void WaitForNextFrame(int targetFrameRate);

 private:
  std::chrono::steady_clock::time_point next_{};
};

}  // namespace tilefall::platform
