#pragma once
// The song audio of one run, as the run sees it: load the song's file, play,
// pause, seek, ask whether it plays, release. The native audio player fills it
// in; SilentRunAudio stands in for runs without song audio and for tests.
#include <optional>
#include <string>

#include "platform/audio/audio_player.h"

namespace tilefall {

class RunAudio {
 public:
  virtual ~RunAudio() = default;
  // `fileName` from the packed audio folder, or from the writable data directory
  // when `inWritableDirectory`: the handle is the run's `musicID`.
  virtual platform::AudioLoad Load(const std::string& fileName, bool inWritableDirectory) = 0;
  virtual void Release(int musicID) = 0;
  virtual void Play(int musicID) = 0;
  virtual void Pause(int musicID) = 0;
  virtual void Seek(int musicID, int milliseconds) = 0;
  virtual void PauseAll() = 0;
  virtual bool IsPlaying(int musicID) const = 0;
  // Where the song is, in milliseconds from its start; negative when unknown.
  virtual double PositionMs(int musicID) const = 0;
  // Where an audio device plays the song now, when this audio runs on a
  // device's clock and the song is heard; nothing otherwise. The run's song time
  // follows it; without it the song keeps the engine's clock.
  virtual std::optional<double> HeardPositionMs(int) const { return std::nullopt; }
  // How much later than now a song started now is first heard, in ms.
  virtual double StartDelayMs() const { return 0; }
};

// Audio that only keeps the player's state: runs without song audio and tests.
class SilentRunAudio : public RunAudio {
 public:
  platform::AudioLoad Load(const std::string& fileName, bool inWritableDirectory) override {
    lastLoadedFile = fileName;
    lastLoadInWritableDirectory = inWritableDirectory;
    return {++loads, {}};
  }
  void Release(int) override { ++releases; }
  void Play(int) override {
    playing = true;
    ++plays;
  }
  void Pause(int) override { playing = false; }
  void Seek(int, int milliseconds) override {
    lastSeekMs = milliseconds;
    ++seeks;
  }
  void PauseAll() override {
    playing = false;
    ++pauseAlls;
  }
  bool IsPlaying(int) const override { return playing; }
  double PositionMs(int) const override { return -1; }

  bool playing = false;
  int loads = 0;  // also the last handle given
  int releases = 0;
  std::string lastLoadedFile;
  bool lastLoadInWritableDirectory = false;
  int plays = 0;
  int seeks = 0;
  int pauseAlls = 0;
  int lastSeekMs = -1;
};

}  // namespace tilefall
