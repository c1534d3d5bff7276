#pragma once
// The run's song audio on the native audio player: the run's `musicID` is the
// player's handle for the loaded song.
#include "gameplay/run_audio.h"

namespace tilefall {
namespace platform {
class AudioPlayer;
}

class PlayerRunAudio final : public RunAudio {
 public:
  explicit PlayerRunAudio(platform::AudioPlayer& player) : player_(player) {}

  platform::AudioLoad Load(const std::string& fileName, bool inWritableDirectory) override;
  void Release(int musicID) override;
  void Play(int musicID) override;
  void Pause(int musicID) override;
  void Seek(int musicID, int milliseconds) override;
  void PauseAll() override;
  bool IsPlaying(int musicID) const override;
  double PositionMs(int musicID) const override;
  std::optional<double> HeardPositionMs(int musicID) const override;
  double StartDelayMs() const override;

 private:
  platform::AudioPlayer& player_;
};

}  // namespace tilefall
