#include "gameplay/audio_clock_follower.h"

#include <algorithm>
#include <cmath>

namespace tilefall {
namespace {
// The longest gap between readings the loop corrects over in one step: after a
// longer one the correction is that of this gap, so that it cannot overshoot.
constexpr double kMaxReadingGapMs = 100;
// The largest difference the device's speed is learned from.
constexpr double kSpeedErrorMs = 2;
}  // namespace

void AudioClockFollower::Reset() {
  estimating_ = false;
  speed_ = 1;
  differenceCount_ = nextDifference_ = 0;
  lastDeviceMs_.reset();
  rate_ = 0;
}

void AudioClockFollower::StartEstimate(double nowMs, double deviceMs) {
  estimating_ = true;
  anchorMs_ = deviceMs;
  anchorAtMs_ = nowMs;
  differenceCount_ = nextDifference_ = 0;
}

double AudioClockFollower::MedianDifference() const {
  std::array<double, kReadings> sorted = differences_;
  const auto end = sorted.begin() + differenceCount_;
  const auto middle = sorted.begin() + differenceCount_ / 2;
  std::nth_element(sorted.begin(), middle, end);
  return *middle;
}

bool AudioClockFollower::TakeReading(double nowMs, double deviceMs) {
  if (!estimating_) {
    StartEstimate(nowMs, deviceMs);
    return true;
  }
  const double predicted = EstimateAt(nowMs);
  differences_[static_cast<size_t>(nextDifference_)] = deviceMs - predicted;
  nextDifference_ = (nextDifference_ + 1) % kReadings;
  differenceCount_ = std::min(differenceCount_ + 1, kReadings);
  const double error = MedianDifference();
  if (std::fabs(error) > kSeekMs) {
    // Most of the last readings agree the device is somewhere else: it stood
    // still or skipped. Its speed is what it was.
    StartEstimate(nowMs, deviceMs);
    return true;
  }
  const double gapMs = std::clamp(nowMs - anchorAtMs_, 0.0, kMaxReadingGapMs);
  anchorMs_ = predicted + 2 * kLoopRate * error * gapMs;
  anchorAtMs_ = nowMs;
  // A device off its nominal speed shows as a small difference that keeps
  // growing; a larger one is a disturbance (a hitch, a stall coming), which
  // the speed does not learn.
  const double speedError = std::clamp(error, -kSpeedErrorMs, kSpeedErrorMs);
  speed_ = std::clamp(speed_ + kLoopRate * kLoopRate * speedError * gapMs, 1 - kMaxDeviceDrift, 1 + kMaxDeviceDrift);
  return false;
}

double AudioClockFollower::Follow(double viewMs, const Frame& frame, std::optional<double> deviceMs) {
  if (!deviceMs || !std::isfinite(*deviceMs) || !std::isfinite(frame.nowMs) || !(frame.frameMs > 0)) {
    rate_ = 0;
    if (!deviceMs) {
      lastDeviceMs_.reset();
      estimating_ = false;  // what comes next may be anywhere: a seek, a resume
    }
    return viewMs + frame.frameMs;
  }
  const bool deviceMoved = !lastDeviceMs_ || *deviceMs != *lastDeviceMs_;
  lastDeviceMs_ = deviceMs;
  const bool startedAfresh = deviceMoved && TakeReading(frame.nowMs, *deviceMs);
  // A frame longer than a seek's threshold was a stall of the game: it moves the
  // view by the engine's frame time, and the estimate, if the device played on,
  // brings the view to it.
  const double realMs =
      std::isfinite(frame.realMs) && frame.realMs <= kSeekMs ? std::max(0.0, frame.realMs) : frame.frameMs;
  const double plainMs = viewMs + realMs;
  const double estimateMs = EstimateAt(frame.nowMs);
  const double differenceMs = estimateMs - plainMs;
  if (std::fabs(differenceMs) > kSeekMs) {
    // Moved to only where the latest reading agrees with the estimate: while the
    // device stands still, or plays again from elsewhere and the estimate has not
    // yet started afresh, the view runs on.
    const bool agreed = (deviceMoved || startedAfresh) && std::fabs(*deviceMs - estimateMs) <= kSeekMs;
    rate_ = 0;
    if (!agreed) return plainMs;
    ++seeks_;
    return estimateMs;
  }
  const double correctionMs = std::clamp(differenceMs, -kMaxRateCorrection * realMs, kMaxRateCorrection * realMs);
  rate_ = realMs > 0 ? correctionMs / realMs : 0;
  return plainMs + correctionMs;
}

}  // namespace tilefall
