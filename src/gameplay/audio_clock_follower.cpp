#include "gameplay/audio_clock_follower.h"

#include <algorithm>
#include <cmath>

namespace tilefall {

void AudioClockFollower::Reset() {
  filteredMs_ = 0;
  learned_ = 0;
  rate_ = 0;
  lastDeviceMs_.reset();
}

double AudioClockFollower::Follow(double viewMs, double frameMs, std::optional<double> deviceMs) {
  const double plainMs = viewMs + frameMs;
  if (!deviceMs || !std::isfinite(*deviceMs) || !(frameMs > 0)) {
    rate_ = 0;
    if (!deviceMs) lastDeviceMs_.reset();
    return plainMs;
  }
  const bool deviceMoved = !lastDeviceMs_ || *deviceMs != *lastDeviceMs_;
  lastDeviceMs_ = deviceMs;
  const double differenceMs = *deviceMs - plainMs;
  if (std::fabs(differenceMs) > kSeekMs) {
    if (!deviceMoved) {
      rate_ = 0;  // stalled: the seek waits until the device plays again
      return plainMs;
    }
    ++seeks_;
    filteredMs_ = 0;  // the learned rate survives a stall: the device runs as fast as before
    rate_ = 0;
    return *deviceMs;
  }
  filteredMs_ += (differenceMs - filteredMs_) * frameMs / (kFilterMs + frameMs);
  learned_ = std::clamp(learned_ + filteredMs_ * frameMs / (kProportionalMs * kIntegralMs), -kMaxRateCorrection,
                        kMaxRateCorrection);
  rate_ = std::clamp(filteredMs_ / kProportionalMs + learned_, -kMaxRateCorrection, kMaxRateCorrection);
  return viewMs + frameMs * (1 + rate_);
}

}  // namespace tilefall
