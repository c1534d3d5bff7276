#pragma once
// Measures the player's audio offset: a click track at a steady beat, counted in,
// and the times the player taps along. Each tap is matched to the nearest click
// (taps further than half a beat from every click are ignored) and measured
// against when the device played that click (the frame that sounded it plus the
// wait for the device's next buffer), the clock the song's time follows in a
// run; the offset is the median lateness of the taps, negated: a player who hears
// the clicks late gets a negative offset, so the song starts that much earlier
// than the tiles.
//
// Plain logic on a clock the caller passes in (seconds): the settings panel feeds
// it frame times and its touches; tests feed it the manual clock.
#include <cstdint>
#include <optional>
#include <vector>

namespace tilefall {

class AudioOffsetCalibration {
 public:
  static constexpr double kBeatSeconds = 0.5;  // 120 bpm
  static constexpr int kCountInClicks = 4;      // heard, not measured
  static constexpr int kMeasuredClicks = 12;
  static constexpr int kMinTaps = 6;            // fewer measure nothing

  // Starts a fresh track: the first click sounds one beat after `now`.
  void Start(double now);
  void Stop() { running_ = false; }
  bool running() const { return running_; }

  // Clicks whose time has come since the last call, counting the count-in; the
  // caller plays one sound per click now, heard `heardAfter` seconds later (the
  // device's wait for its next buffer; 0 without a device). Ends the track after
  // its last click's beat.
  int ClicksDue(double now, double heardAfter = 0);
  // The number of clicks sounded so far (count-in included).
  int clicksPlayed() const { return clicksPlayed_; }
  bool countingIn() const { return clicksPlayed_ <= kCountInClicks; }

  // A tap at `now`; true when it matched a measured click.
  bool Tap(double now);
  int taps() const { return static_cast<int>(latenessMs_.size()); }

  // Whether the track has ended (all clicks sounded and a beat after the last).
  bool finished() const { return finished_; }
  // The measured offset in ms, within the allowed range; nothing with too few taps.
  std::optional<int32_t> OffsetMs() const;

 private:
  double ClickTime(int index) const { return firstClick_ + kBeatSeconds * index; }
  // When the measured click `index` was heard; its planned time until it sounds.
  double HeardTime(int index) const { return index < clicksPlayed_ ? heardAt_[index] : ClickTime(index); }

  double firstClick_ = 0;
  int clicksPlayed_ = 0;
  bool running_ = false;
  bool finished_ = false;
  std::vector<double> latenessMs_;
  std::vector<bool> matched_;  // per measured click: a tap already counted for it
  std::vector<double> heardAt_;  // per click sounded, count-in included: when the device played it
};

}  // namespace tilefall
