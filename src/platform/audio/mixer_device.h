#pragma once
// The one SDL2_mixer output the song player and the effect player share: opened
// by the first that needs it, closed when the last lets go. Without an audio
// device the game runs silently; that is said once per process, not per player.
// The dummy driver (SDL_AUDIODRIVER=dummy) counts as no device.
//
// The device's clock: after each buffer it mixes, the mixer's post-mix hook
// notes when (the performance counter) and where the song stood at that buffer's
// start, counting the frames mixed since the song was started or sought. That buffer is what the device plays from then on (SDL hands it over as
// it asks for the next), so the song heard now is that position plus the time
// since, at most one buffer. Output latency beyond the buffer is not reported by
// SDL; the player's audio offset covers it.
#include <optional>

typedef struct _Mix_Music Mix_Music;

namespace tilefall::platform {

struct MixerSettings {
  int frequency = 44100;
  // Sample frames per device buffer. The mixer reports the song position once
  // per buffer, so this is its step (1024 frames: ~23 ms at 44.1 kHz).
  int bufferFrames = 1024;
  // Mixer channels for sound effects (one per effect source).
  int effectChannels = 8;
};

class MixerDevice {
 public:
  // True when the output is open (now or already); false when there is no usable
  // audio device. The first caller's settings decide.
  static bool Acquire(const MixerSettings& settings);
  static void Release();
  static bool IsOpen();
  // The output's sample rate; 0 when closed.
  static int Frequency();

  // Where the song the mixer plays is heard now, in ms from its start; nothing
  // when closed, before its first buffer is played, while paused, once it ran
  // out, before a buffer was mixed after the last MusicChanged, or when the
  // mixer cannot tell the song's position.
  static std::optional<double> HeardMusicMs();
  // Until the device starts playing the next buffer it mixes, in ms: a sound
  // started now is heard that much later. 0 when closed or not yet mixing.
  static double NextBufferInMs();
  // The song was paused or stopped: what the hook saw before is stale until it
  // has mixed the next buffer.
  static void MusicChanged();
  // The song is about to be started, resumed or sought to `fromMs` (negative:
  // resumed where it stopped); said before the mixer is told.
  static void MusicStarting(double fromMs);

  // The mixer has one music stream, which the song player and the menu music
  // share: each notes what it started there, so neither takes the other's for
  // its own (a song is never faded or paused as the menu music, nor the other
  // way round). Null when nothing was started or what was is freed.
  static void StartedOnMusicStream(Mix_Music* music);
  static Mix_Music* MusicOnStream();
  // `music` is about to be freed: the stream no longer names it.
  static void Freeing(Mix_Music* music);
  // Starts `music` on the stream from `fromSeconds` with `loops` (-1: for ever),
  // after cutting short a fade-out under way there (the mixer would otherwise
  // wait for it to end). False, with the mixer's error set, when it cannot.
  static bool PlayOnMusicStream(Mix_Music* music, int loops, double fromSeconds);
};

}  // namespace tilefall::platform
