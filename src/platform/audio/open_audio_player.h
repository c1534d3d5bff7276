#pragma once
// The song player the game uses: on the mixer when there is an audio device,
// else the headless one (the device has warned once), so that song time then
// follows the engine clock.
#include <memory>

#include "platform/audio/audio_player.h"
#include "platform/audio/mixer_device.h"

namespace tilefall::platform {

std::unique_ptr<AudioPlayer> OpenAudioPlayer(const MixerSettings& settings = {});

}  // namespace tilefall::platform
