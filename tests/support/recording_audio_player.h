#pragma once
// An audio player for tests that plays nothing and loads any name: it keeps the
// player's state (one song that plays or not) and counts what the run asked of it.
#include <string>

#include "platform/audio/audio_player.h"

namespace tilefall::testing {

class RecordingAudioPlayer final : public platform::AudioPlayer {
 public:
  platform::AudioLoad Load(const std::string& fileName, bool inWritableDirectory) override {
    lastLoadedFile = fileName;
    lastLoadInWritableDirectory = inWritableDirectory;
    return {++loads, {}};
  }
  void Release(platform::AudioHandle) override { ++releases; }
  void Play(platform::AudioHandle) override {
    playing = true;
    ++plays;
  }
  void Pause(platform::AudioHandle) override { playing = false; }
  void Seek(platform::AudioHandle, double milliseconds) override {
    lastSeekMs = milliseconds;
    ++seeks;
  }
  void PauseAll() override {
    playing = false;
    ++pauseAlls;
  }
  bool IsPlaying(platform::AudioHandle) const override { return playing; }
  double PositionMs(platform::AudioHandle) const override { return -1; }
  double DurationMs(platform::AudioHandle) const override { return -1; }
  bool IsSilent() const override { return true; }

  bool playing = false;
  int loads = 0;  // also the last handle given
  int releases = 0;
  std::string lastLoadedFile;
  bool lastLoadInWritableDirectory = false;
  int plays = 0;
  int seeks = 0;
  int pauseAlls = 0;
  double lastSeekMs = -1;
};

}  // namespace tilefall::testing
