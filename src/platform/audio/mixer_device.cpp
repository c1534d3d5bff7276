#include "platform/audio/mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include "platform/debug.h"

namespace tilefall::platform {
namespace {

struct DeviceState {
  int users = 0;
  int frequency = 0;
  bool warned = false;
};

// Process-wide like the device itself: a world reset does not close the output.
DeviceState& State() {
  static DeviceState state;
  return state;
}

bool Open(const MixerSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // The dummy driver throws the sound away: nothing would be heard, and its
  // position would only imitate a clock the engine already has.
  if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::string(driver) == "dummy") {
    error = "the dummy audio driver is selected";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // MP3 is decoded through a library the mixer loads on demand.
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(settings.frequency, AUDIO_S16SYS, 2, settings.bufferFrames) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  State().frequency = frequency;
  Mix_AllocateChannels(settings.effectChannels);
  return true;
}

}  // namespace

bool MixerDevice::Acquire(const MixerSettings& settings) {
  DeviceState& state = State();
  if (state.users > 0) {
    ++state.users;
    return true;
  }
  std::string error;
  if (!Open(settings, error)) {
    if (!state.warned) {
      state.warned = true;
      Debug::LogWarning("No audio device (" + error + "): the game runs silently and song time follows the engine clock");
    }
    return false;
  }
  state.users = 1;
  return true;
}

void MixerDevice::Release() {
  DeviceState& state = State();
  if (state.users == 0) return;
  if (--state.users > 0) return;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state.frequency = 0;
}

bool MixerDevice::IsOpen() { return State().users > 0; }
int MixerDevice::Frequency() { return State().frequency; }

}  // namespace tilefall::platform
