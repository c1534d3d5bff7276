#include "platform/audio/effect_player.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/mixer_device.h"
#include "platform/debug.h"
#include "platform/resources.h"

namespace tilefall::platform {
namespace {

struct MuteState {
  bool effects = false;
  bool music = false;
};
// Not world-scoped: a mute set by the player holds until the process ends.
MuteState& Mute() {
  static MuteState state;
  return state;
}

// The music source takes the channel after the effect sources.
constexpr int kMusicChannel = EffectPlayer::kEffectSources;

}  // namespace

// --- AudioSource ---

void AudioSource::Play(std::string_view clip) {
  clip_.assign(clip);  // keeps the buffer of the last clip
  Mix_Chunk* chunk = player_->Clip(clip);
  if (!chunk) return;
  ApplyVolume();
  if (Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0) < 0)
    Debug::LogError("Cannot play the sound " + clip_ + ": " + Mix_GetError());
}

void AudioSource::Stop() {
  if (player_->hasDevice_) Mix_HaltChannel(channel_);
}

void AudioSource::FadeOut(int milliseconds) {
  if (player_->hasDevice_) Mix_FadeOutChannel(channel_, milliseconds);
}

bool AudioSource::isPlaying() const { return player_->hasDevice_ && Mix_Playing(channel_) != 0; }

bool AudioSource::isFadingOut() const {
  return player_->hasDevice_ && Mix_Playing(channel_) != 0 && Mix_FadingChannel(channel_) == MIX_FADING_OUT;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  if (!player_->hasDevice_) return;
  const bool muted = isMusic_ ? Mute().music : Mute().effects;
  Mix_Volume(channel_, muted ? 0 : static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
}

// --- EffectPlayer ---

EffectPlayer::EffectPlayer() {
  hasDevice_ = MixerDevice::Acquire({});
  if (hasDevice_) {
    if (Mix_AllocateChannels(-1) < kEffectSources + 1) Mix_AllocateChannels(kEffectSources + 1);
    // Our channels are ours: no "first free channel" play can take them.
    Mix_ReserveChannels(kEffectSources + 1);
  }
  for (int i = 0; i < kEffectSources; ++i) effects_[i].reset(new AudioSource(*this, i, false));
  music_.reset(new AudioSource(*this, kMusicChannel, true));
  ApplyVolumes();
}

EffectPlayer::~EffectPlayer() {
  if (!hasDevice_) return;
  for (int channel = 0; channel <= kMusicChannel; ++channel) Mix_HaltChannel(channel);
  for (auto& [name, chunk] : clips_)
    if (chunk) Mix_FreeChunk(chunk);
  MixerDevice::Release();
}

AudioSource& EffectPlayer::source(int index) {
  if (index < 0 || index >= kEffectSources) {
    Debug::LogError("EffectPlayer::source(" + std::to_string(index) + ") does not exist: the first is used");
    index = 0;
  }
  return *effects_[index];
}

Mix_Chunk* EffectPlayer::Clip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  const auto path = Resources::Resolve(kSoundsFolder + std::string(name));
  if (!path) {
    Debug::LogError("Sound not found: " + std::string(kSoundsFolder) + std::string(name));
  } else if (hasDevice_) {
    chunk = Mix_LoadWAV(path->c_str());
    if (!chunk) Debug::LogError("Cannot decode the sound " + path->string() + ": " + Mix_GetError());
  }
  clips_.emplace(std::string(name), chunk);
  return chunk;
}

void EffectPlayer::ApplyVolumes() {
  for (auto& source : effects_) source->ApplyVolume();
  music_->ApplyVolume();
}

bool EffectPlayer::mute() { return Mute().effects; }
bool EffectPlayer::musicMute() { return Mute().music; }

void EffectPlayer::SetMute(bool mute) {
  Mute().effects = mute;
  if (IsInstanceValid()) Instance().ApplyVolumes();
}

void EffectPlayer::SetMusicMute(bool mute) {
  Mute().music = mute;
  if (IsInstanceValid()) Instance().ApplyVolumes();
}

}  // namespace tilefall::platform
