#pragma once
// The native song-audio player: compressed song audio loaded by file name from
// the packed audio folder or the writable data directory, then played, paused,
// sought and released by handle. Loading is synchronous. One song sounds at a
// time: playing a second handle stops the first.
#include <filesystem>
#include <optional>
#include <string>

namespace tilefall::platform {

using AudioHandle = int;
inline constexpr AudioHandle kNoAudio = 0;

// The folder of the packed assets that holds the song audio.
inline constexpr const char* kPackedAudioFolder = "audio";

// What a load gave: a handle, or the reason there is none.
struct AudioLoad {
  AudioHandle handle = kNoAudio;
  std::string error;  // empty when loaded
  explicit operator bool() const { return handle != kNoAudio; }
};

class AudioPlayer {
 public:
  virtual ~AudioPlayer() = default;

  // `fileName` (e.g. "twinkle.mp3") from the packed audio folder, or from the
  // writable data directory when `inWritableDirectory`. A name that leaves its
  // folder, a missing file or one that does not decode gives no handle and a
  // text that names the file.
  virtual AudioLoad Load(const std::string& fileName, bool inWritableDirectory) = 0;

  // From where it was paused or sought to (the start at first).
  virtual void Play(AudioHandle handle) = 0;
  virtual void Pause(AudioHandle handle) = 0;
  virtual void PauseAll() = 0;
  virtual bool IsPlaying(AudioHandle handle) const = 0;
  // Playing or not; a paused song resumes from there.
  virtual void Seek(AudioHandle handle, double milliseconds) = 0;
  virtual void Release(AudioHandle handle) = 0;

  // Where the song is, in ms from its start; negative for an unknown handle.
  virtual double PositionMs(AudioHandle handle) const = 0;
  // The song's length in ms; negative when unknown.
  virtual double DurationMs(AudioHandle handle) const = 0;
  // True when nothing is heard (no audio device, or headless by choice).
  virtual bool IsSilent() const = 0;

  // Where the device plays the song now, in ms from its start, for a player on
  // an audio device's own clock; nothing while it is not heard (not yet, paused,
  // run out) and always nothing for a player without a device, whose songs keep
  // the engine's clock.
  virtual std::optional<double> HeardPositionMs(AudioHandle) const { return std::nullopt; }
  // How much later than now a song started now is first heard, in ms.
  virtual double StartDelayMs() const { return 0; }
};

// The file a load names, or an error text: shared by every player so that all
// refuse the same names the same way.
struct AudioFile {
  std::filesystem::path path;
  std::string error;  // empty when `path` is an existing file
};
AudioFile FindAudioFile(const std::string& fileName, bool inWritableDirectory);

}  // namespace tilefall::platform
