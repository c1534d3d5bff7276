/*
 * Runs a click track and turns the player's taps into an audio offset. After Start, the caller
 * polls ClicksDue with a clock that moves forward, which records when each click is heard; Tap
 * compares against those times, and OffsetMs reads the collected lateness.
 */
#include "screens/settings/audio_offset_calibration.h"

#include <algorithm>
#include <cmath>

#include "gameplay/audio_offset.h"

namespace tilefall {
namespace {
constexpr int kTotalClicks = AudioOffsetCalibration::kCountInClicks + AudioOffsetCalibration::kMeasuredClicks;
}

void AudioOffsetCalibration::Start(double now) {
  firstClick_ = now + kBeatSeconds;
  clicksPlayed_ = 0;
  running_ = true;
  finished_ = false;
  latenessMs_.clear();
  matched_.assign(kMeasuredClicks, false);
  heardAt_.assign(kTotalClicks, 0);
}

int AudioOffsetCalibration::ClicksDue(double now, double heardAfter) {
  if (!running_) return 0;
  int due = 0;
  // A slow frame can owe several clicks, and the tiny margin absorbs rounding in the click times.
  while (clicksPlayed_ < kTotalClicks && ClickTime(clicksPlayed_) <= now + 1e-9) {
    heardAt_[static_cast<size_t>(clicksPlayed_)] = now + std::max(0.0, heardAfter);
    ++clicksPlayed_;
    ++due;
  }
  // A beat after the last click, late taps have had their chance.
  if (clicksPlayed_ == kTotalClicks && now >= ClickTime(kTotalClicks)) {
    running_ = false;
    finished_ = true;
  }
  return due;
}

bool AudioOffsetCalibration::Tap(double now) {
  if (!running_) return false;
  const double beats = (now - ClickTime(kCountInClicks)) / kBeatSeconds;
  const int nearest = static_cast<int>(std::lround(beats));
  if (nearest < 0 || nearest >= kMeasuredClicks || matched_[nearest]) return false;
  // Started at 10 s, measured click 1 is planned for 13.0 s. If it was heard at 13.02, a tap at
  // 13.08 is 60 ms late.
  const double lateness = now - HeardTime(kCountInClicks + nearest);
  if (std::fabs(lateness) >= kBeatSeconds / 2) return false;
  matched_[nearest] = true;
  latenessMs_.push_back(lateness * 1000.0);
  return true;
}

std::optional<int32_t> AudioOffsetCalibration::OffsetMs() const {
  if (taps() < kMinTaps) return std::nullopt;
  std::vector<double> sorted = latenessMs_;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  // The median keeps a few stray taps from shifting the result.
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  const auto offset = static_cast<int32_t>(std::lround(-median));
  return std::clamp(offset, kAudioOffsetMinMs, kAudioOffsetMaxMs);
}

}  // namespace tilefall
