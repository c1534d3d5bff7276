#pragma once
// Song audio for sync tests: its position runs with the engine's (manual) clock
// from where it was started or seeked, but it is reported only at the end of
// each 21 ms audio buffer, as a mixer reports it, so between two buffers the
// reported position stands still and trails the true one by up to a buffer.
#include <algorithm>
#include <cmath>

#include "platform/audio/audio_player.h"
#include "platform/frame_time.h"

namespace tilefall::testing {

class BufferedAudioPlayer : public platform::AudioPlayer {
 public:
  static constexpr double kBufferMs = 21;

  platform::AudioLoad Load(const std::string&, bool) override { return {1, {}}; }
  void Release(int) override {}
  void Play(int) override {
    ++plays;
    if (playing_) return;
    playing_ = true;
    sinceMs_ = NowMs();
  }
  void Pause(int) override {
    if (!playing_) return;
    baseMs_ = TrueMs();
    playing_ = false;
  }
  void Seek(int, double milliseconds) override {
    baseMs_ = milliseconds;
    sinceMs_ = NowMs();
    lastSeekMs = milliseconds;
  }
  void PauseAll() override { Pause(0); }
  bool IsPlaying(int) const override { return playing_; }
  // The position at the last buffer boundary (or at the last start or seek, if later).
  double PositionMs(int) const override {
    if (!playing_) return baseMs_;
    const double boundary = std::floor(NowMs() / kBufferMs) * kBufferMs;
    return baseMs_ + (std::max(boundary, sinceMs_) - sinceMs_);
  }
  double DurationMs(int) const override { return -1; }
  bool IsSilent() const override { return true; }
  // Where the song really is now.
  double TrueMs() const { return playing_ ? baseMs_ + (NowMs() - sinceMs_) : baseMs_; }

  int plays = 0;
  double lastSeekMs = -1;

 private:
  static double NowMs() { return platform::Time::realtimeSinceStartup() * 1000; }
  bool playing_ = false;
  double baseMs_ = 0;   // position when last started, seeked or paused
  double sinceMs_ = 0;  // clock time of that moment
};

}  // namespace tilefall::testing
