#pragma once
// Keeps the view's song time on the audio device's clock without a visible jump.
// Each frame the view moves by the frame's time, sped up or slowed down by at most
// kMaxRateCorrection toward where the device says the song is: a proportional
// part works off the present difference, an integral part learns how fast the
// device runs against the frame clock (a device 1 % slow is followed with no
// standing difference). A difference beyond kSeekMs cannot come from a device
// running off its nominal rate; it follows a stall (the device or the game stood
// still). While the device stands still the view runs on by the frame clock; once
// the device plays again, the view moves to it at once.
//
// Plain arithmetic on the numbers it is given: the play controller feeds it frame
// times and device positions, tests feed it the manual clock's.
#include <optional>

namespace tilefall {

class AudioClockFollower {
 public:
  static constexpr double kMaxRateCorrection = 0.02;  // the view's speed stays within 2 % of the frame clock
  static constexpr double kSeekMs = 50;               // out of step by more: a stall, mended by a seek
  static constexpr double kProportionalMs = 500;      // a difference is worked off over about this long
  static constexpr double kIntegralMs = 2000;         // how slowly the device's rate is learned
  static constexpr double kFilterMs = 100;            // the device's readings are averaged over about this long

  // The view's song time after a frame of `frameMs`, from `viewMs`, with the
  // device at `deviceMs` now. Without a reading (the song not yet heard, paused
  // or silent) the view moves by the frame's time alone.
  double Follow(double viewMs, double frameMs, std::optional<double> deviceMs);

  // A fresh start: the readings and the device's learned rate are forgotten.
  void Reset();

  // The speed correction of the last frame (+0.01: 1 % faster than the frame clock).
  double rateCorrection() const { return rate_; }
  // How many times the view was moved to the device at once.
  int seeks() const { return seeks_; }

 private:
  double filteredMs_ = 0;  // the averaged difference, device minus view
  double learned_ = 0;     // the integral part: the device's rate against the frame clock
  double rate_ = 0;
  std::optional<double> lastDeviceMs_;  // the previous frame's reading
  int seeks_ = 0;
};

}  // namespace tilefall
