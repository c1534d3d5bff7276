/*
 * Tries the mixer first; a null from its Open means no usable device, and the headless player
 * takes over.
 */
#include "platform/audio/open_audio_player.h"

#include "platform/audio/headless_audio_player.h"
#include "platform/audio/mixer_audio_player.h"

namespace tilefall::platform {

std::unique_ptr<AudioPlayer> OpenAudioPlayer(const MixerSettings& settings) {
  if (auto mixer = MixerAudioPlayer::Open(settings)) return mixer;
  return std::make_unique<HeadlessAudioPlayer>();
}

}  // namespace tilefall::platform
