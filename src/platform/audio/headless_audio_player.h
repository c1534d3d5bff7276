#pragma once
// The song player without sound: it keeps each song's position by the engine's
// clock (real time in the game, the manual clock in tests), so song time goes on
// where there is no audio device. The position can be made to move in steps, as
// the mixer reports it once per audio buffer.
#include <map>

#include "platform/audio/audio_player.h"

namespace tilefall::platform {

class HeadlessAudioPlayer final : public AudioPlayer {
 public:
  // `positionStepMs` > 0: positions are whole steps since the last play or seek.
  explicit HeadlessAudioPlayer(double positionStepMs = 0) : positionStepMs_(positionStepMs) {}

  // The file must exist and hold song audio (song_audio_check.h).
  AudioLoad Load(const std::string& fileName, bool inWritableDirectory) override;
  void Play(AudioHandle handle) override;
  void Pause(AudioHandle handle) override;
  void PauseAll() override;
  bool IsPlaying(AudioHandle handle) const override;
  void Seek(AudioHandle handle, double milliseconds) override;
  void Release(AudioHandle handle) override;
  double PositionMs(AudioHandle handle) const override;
  double DurationMs(AudioHandle) const override { return -1; }
  bool IsSilent() const override { return true; }

 private:
  struct Song {
    double baseMs = 0;       // position at the last play, pause or seek
    double sinceSeconds = 0;  // engine clock at the last play or seek while playing
    bool playing = false;
  };
  static double NowSeconds();
  double Elapsed(const Song& song) const;
  Song* Find(AudioHandle handle);

  double positionStepMs_;
  std::map<AudioHandle, Song> songs_;
  AudioHandle current_ = kNoAudio;
  AudioHandle nextHandle_ = 1;
};

}  // namespace tilefall::platform
