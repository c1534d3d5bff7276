#pragma once
// The song player on SDL2_mixer's music stream. The mixer plays one song at a
// time and can only seek a song it holds, so a seek before the first play is
// kept and applied when the song starts. The stream is shared with the menu
// music (EffectPlayer's music source): a song started takes it, at full volume,
// and only its own songs are paused or stopped here.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/audio/audio_player.h"
#include "platform/audio/mixer_device.h"

typedef struct _Mix_Music Mix_Music;

namespace tilefall::platform {

class MixerAudioPlayer final : public AudioPlayer {
 public:
  // Null when there is no audio device (warned once by the device).
  static std::unique_ptr<MixerAudioPlayer> Open(const MixerSettings& settings = {});
  ~MixerAudioPlayer() override;
  MixerAudioPlayer(const MixerAudioPlayer&) = delete;
  MixerAudioPlayer& operator=(const MixerAudioPlayer&) = delete;

  AudioLoad Load(const std::string& fileName, bool inWritableDirectory) override;
  void Play(AudioHandle handle) override;
  void Pause(AudioHandle handle) override;
  void PauseAll() override;
  bool IsPlaying(AudioHandle handle) const override;
  void Seek(AudioHandle handle, double milliseconds) override;
  void Release(AudioHandle handle) override;
  double PositionMs(AudioHandle handle) const override;
  double DurationMs(AudioHandle handle) const override;
  bool IsSilent() const override { return false; }
  std::optional<double> HeardPositionMs(AudioHandle handle) const override;
  double StartDelayMs() const override;

 private:
  MixerAudioPlayer() = default;

  struct Song {
    Mix_Music* music = nullptr;
    // Where the next start begins, when sought while the mixer does not hold it.
    std::optional<double> startMs;
    // Where a paused song was sought to, for the device's count when it resumes.
    std::optional<double> resumeFromMs;
    // The mixer reports a seek's new position only once its stream moved there;
    // until then the target is the answer.
    mutable bool seekPending = false;
    double seekMs = 0;
    double positionBeforeSeekMs = 0;
  };
  Song* Find(AudioHandle handle);
  const Song* Find(AudioHandle handle) const;
  bool Holds(AudioHandle handle) const;  // the mixer's song: playing, paused or run out
  bool StreamIsOurs() const;             // the stream was last started with the current song
  static double MixerPositionMs(const Song& song);

  std::map<AudioHandle, Song> songs_;
  AudioHandle current_ = kNoAudio;
  AudioHandle nextHandle_ = 1;
};

}  // namespace tilefall::platform
