#pragma once
// The one SDL2_mixer output the song player and the effect player share: opened
// by the first that needs it, closed when the last lets go. Without an audio
// device the game runs silently; that is said once per process, not per player.
// The dummy driver (SDL_AUDIODRIVER=dummy) counts as no device.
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
};

}  // namespace tilefall::platform
