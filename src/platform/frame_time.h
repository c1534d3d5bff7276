#pragma once
// Per-frame time values and the smoothing of the frame time.
#include <cstdint>

namespace tilefall::platform {

// Smooths frame durations without drifting from real time: a plain moving average
// lags behind after a hitch and its sum wanders away from the sum of real frame
// times. Here the running difference between the two sums is fed back a little
// every frame. The smoothed sum never runs ahead of the real sum and lags it by at
// most the frame just measured, so scrolled tiles never leave the music's time.
class FrameTimeSmoother {
 public:
  float Next(float realDelta);
  double RealSum() const { return realSum_; }
  double SmoothSum() const { return smoothSum_; }
  void Reset();

 private:
  static constexpr double kAverageWeight = 0.2;   // weight of the newest frame in the average
  static constexpr double kCatchUpFraction = 0.2;  // share of the accumulated difference repaid per frame
  double average_ = 0;
  double realSum_ = 0;
  double smoothSum_ = 0;
  bool started_ = false;
};

struct FrameTime {
  float deltaTime = 0;           // game time of the last frame (scaled)
  float unscaledDeltaTime = 0;   // real duration of the last frame
  float smoothDeltaTime = 0;     // smoothed, drift-free frame duration
  double time = 0;               // game time since start-up (scaled)
  double unscaledTime = 0;       // sum of real frame durations
  double realtimeSinceStartup = 0;
  int64_t frameCount = 0;
  float timeScale = 1;
};

// Read access to the running engine's frame time, as game code expects it.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup();
  static int64_t frameCount();
  static float timeScale();
  static void SetTimeScale(float scale);
};

}  // namespace tilefall::platform
