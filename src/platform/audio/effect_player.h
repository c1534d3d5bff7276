#pragma once
// Sound effects on SDL2_mixer channels: a few effect sources (the first plays
// one-shot clicks; popups use the second for their own sounds, so they can stop
// them without cutting anything else; the third sounds popups opening and
// closing, the fourth a counter's steps) and one source for background music. Clips
// are the files of assets/sounds/ by name without extension ("heart"). An
// effect's clip is decoded once and kept; the music source streams its clip on
// the mixer's music stream (a menu loop decoded whole would hold megabytes), which
// it shares with the song player: it acts only on what it started there itself,
// and a song started takes the stream from it. Without an audio device every
// call is accepted and nothing is heard. Mute lasts for the whole process, for
// effects and music separately.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/singleton.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace tilefall::platform {

class EffectPlayer;

// One mixer channel, playing one clip at a time.
class AudioSource {
 public:
  // Starts `clip` from its beginning; a missing clip is logged once by name.
  void Play(std::string_view clip);
  void Stop();
  // Lowers the volume to nothing over `milliseconds`, then stops.
  void FadeOut(int milliseconds);
  bool isPlaying() const;
  // A FadeOut is under way (false without a device).
  bool isFadingOut() const;
  // Looping applies from the next play.
  void SetLoop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  // 0 .. 1, applied at once.
  void SetVolume(float volume);
  float volume() const { return volume_; }
  const std::string& clip() const { return clip_; }

 private:
  friend class EffectPlayer;
  AudioSource(EffectPlayer& player, int channel, bool isMusic) : player_(&player), channel_(channel), isMusic_(isMusic) {}
  void ApplyVolume();
  int MixerVolume() const;  // 0 .. MIX_MAX_VOLUME, muted or not
  // The music source's stream is on the mixer's music stream now.
  bool OnStream() const;

  EffectPlayer* player_;
  int channel_;
  bool isMusic_;
  bool loop_ = false;
  float volume_ = 1;
  std::string clip_;
  Mix_Music* stream_ = nullptr;  // the music source's clip last played
};

class EffectPlayer : public Singleton<EffectPlayer> {
 public:
  static constexpr int kEffectSources = 4;
  static constexpr const char* kSoundsFolder = "sounds/";

  EffectPlayer();
  ~EffectPlayer();

  // Source 0 is the main one; `source(1)` is "the second source".
  AudioSource& source(int index);
  AudioSource& musicSource() { return *music_; }
  // A clip on the first source.
  void PlayOneShot(std::string_view clip) { source(0).Play(clip); }
  // Reads a clip now, so that its first play later reads no file.
  void Preload(std::string_view clip) { Clip(clip); }
  // Opens a clip for the music source now (it is streamed: only its headers are read).
  void PreloadMusic(std::string_view clip) { Stream(clip); }

  // For the whole process, whatever world resets happen.
  static bool mute();
  static void SetMute(bool mute);
  static bool musicMute();
  static void SetMusicMute(bool mute);

  bool HasDevice() const { return hasDevice_; }

 private:
  friend class AudioSource;
  Mix_Chunk* Clip(std::string_view name);  // null when missing or silent
  Mix_Music* Stream(std::string_view name);  // likewise, for the music source
  void ApplyVolumes();

  bool hasDevice_ = false;
  std::array<std::unique_ptr<AudioSource>, kEffectSources> effects_;
  std::unique_ptr<AudioSource> music_;
  std::map<std::string, Mix_Chunk*, std::less<>> clips_;  // null: missing, already logged
  std::map<std::string, Mix_Music*, std::less<>> streams_;  // likewise
};

}  // namespace tilefall::platform
