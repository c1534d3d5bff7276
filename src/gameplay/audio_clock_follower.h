#pragma once
// Keeps the view's song time on the audio device's clock without a visible jump.
//
// The device reports where it plays once per buffer, interpolated in between
// (MixerDevice); a late or early buffer leaves that reading off by up to a
// buffer for a frame or two. So the follower does not chase the readings: it
// keeps an estimate of the device's clock, a song position that runs at the
// device's own speed against the engine's real clock, corrected by the median
// of the last few readings' differences (a second-order loop: the position's
// error is worked off in about a quarter of a second; the device's speed is
// learned from small differences only, so a device 1 % slow is followed with no
// standing difference while a hitch does not teach it a wrong speed; one or two
// readings off by a buffer move it by almost nothing). Readings that stand still
// (no buffer came since) say nothing and are left out.
//
// Each frame the view moves by the real time the frame took, sped up or slowed
// down by at most kMaxRateCorrection toward the estimate; a frame longer than
// kSeekMs (the game stood still) moves it by the engine's frame time. A
// difference beyond kSeekMs cannot come from a device running off its nominal
// rate; it follows a stall: the view moves to the estimate at once where the
// latest reading agrees with it (the game stalled and the device played on, or
// the estimate started afresh once the device played again from elsewhere);
// while the device stands still the view runs on.
//
// Plain arithmetic on the numbers it is given: the play controller feeds it the
// engine's frame times and real clock and the device's positions, tests feed it
// the manual clock's.
#include <array>
#include <optional>

namespace tilefall {

class AudioClockFollower {
 public:
  static constexpr double kMaxRateCorrection = 0.05;  // the view's speed stays within 5 % of the real clock
  static constexpr double kSeekMs = 50;               // out of step by more: a stall, mended by a seek
  static constexpr double kMaxDeviceDrift = 0.05;     // the device's speed is taken within 5 % of nominal
  static constexpr int kReadings = 9;                 // the differences the median is taken of
  // The estimate's loop: its position error decays over about 1 / kLoopRate,
  // critically damped.
  static constexpr double kLoopRate = 0.004;  // per ms

  // One frame's times, in ms.
  struct Frame {
    double frameMs = 0;  // the engine's frame time (smoothed)
    double realMs = 0;   // the real time the frame took
    double nowMs = 0;    // the engine's real clock at the frame
  };

  // The view's song time after `frame`, from `viewMs`, with the device at
  // `deviceMs` now. Without a reading (the song not yet heard, paused or silent)
  // the view moves by the frame's time alone, and the next reading starts the
  // estimate afresh.
  double Follow(double viewMs, const Frame& frame, std::optional<double> deviceMs);

  // A fresh start: the readings and the device's learned speed are forgotten.
  void Reset();

  // The speed correction of the last frame against the real clock (+0.01: 1 %
  // faster).
  double rateCorrection() const { return rate_; }
  // How many times the view was moved to the device at once.
  int seeks() const { return seeks_; }
  // The device's speed as learned (0.99: 1 % slower than the real clock).
  double deviceSpeed() const { return speed_; }

 private:
  // Where the estimate puts the device at `nowMs`.
  double EstimateAt(double nowMs) const { return anchorMs_ + speed_ * (nowMs - anchorAtMs_); }
  // Takes a reading that moved since the last one; true when it started the estimate afresh.
  bool TakeReading(double nowMs, double deviceMs);
  void StartEstimate(double nowMs, double deviceMs);
  double MedianDifference() const;

  bool estimating_ = false;           // the estimate stands on the readings since the last start
  double anchorMs_ = 0;               // the estimate's song position at anchorAtMs_
  double anchorAtMs_ = 0;             // real time of the last reading taken
  double speed_ = 1;                  // the device's song ms per real ms
  std::array<double, kReadings> differences_{};  // the last readings less the estimate, a ring
  int differenceCount_ = 0;
  int nextDifference_ = 0;
  std::optional<double> lastDeviceMs_;  // the previous frame's reading
  double rate_ = 0;
  int seeks_ = 0;
};

}  // namespace tilefall
