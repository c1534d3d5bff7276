/*
 * Plays sounds through SDL_mixer from cached clips. A source's Play asks the player for the clip
 * by name, which is loaded on first use, then starts it on the source's own channel or on the
 * shared music stream. Volume and mute meet in MixerVolume, and ApplyVolume pushes a change of
 * either to the mixer. Without a device nothing is decoded, so Play ends early and the other calls
 * leave the mixer alone.
 */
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

}  // namespace

// --- AudioSource ---

bool AudioSource::OnStream() const {
  // The pointers differ once another song has taken the stream; Stop, FadeOut and volume changes
  // then leave that song alone.
  return player_->hasDevice_ && stream_ && MixerDevice::MusicOnStream() == stream_;
}

void AudioSource::Play(std::string_view clip) {
  clip_.assign(clip);  // keeps the buffer of the last clip
  if (isMusic_) {
    Mix_Music* stream = player_->Stream(clip);
    if (!stream) return;
    stream_ = stream;
    Mix_VolumeMusic(MixerVolume());  // before its first buffer is mixed
    if (!MixerDevice::PlayOnMusicStream(stream, loop_ ? -1 : 0, 0))
      Debug::LogError("Cannot play the music " + clip_ + ": " + Mix_GetError());
    return;
  }
  Mix_Chunk* chunk = player_->Clip(clip);
  // A non-null chunk implies a device, because Clip decodes only with one.
  if (!chunk) return;
  ApplyVolume();
  if (Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0) < 0)
    Debug::LogError("Cannot play the sound " + clip_ + ": " + Mix_GetError());
}

void AudioSource::Stop() {
  if (isMusic_) {
    if (OnStream()) Mix_HaltMusic();
  } else if (player_->hasDevice_) {
    Mix_HaltChannel(channel_);
  }
}

void AudioSource::FadeOut(int milliseconds) {
  if (isMusic_) {
    // Music that is paused or has ended is left as it is.
    if (OnStream() && Mix_PlayingMusic() && !Mix_PausedMusic()) Mix_FadeOutMusic(milliseconds);
  } else if (player_->hasDevice_) {
    Mix_FadeOutChannel(channel_, milliseconds);
  }
}

bool AudioSource::isPlaying() const {
  // SDL_mixer counts paused music as playing, so a paused clip still answers true.
  if (isMusic_) return OnStream() && Mix_PlayingMusic() != 0;
  return player_->hasDevice_ && Mix_Playing(channel_) != 0;
}

bool AudioSource::isFadingOut() const {
  if (isMusic_) return isPlaying() && Mix_FadingMusic() == MIX_FADING_OUT;
  return player_->hasDevice_ && Mix_Playing(channel_) != 0 && Mix_FadingChannel(channel_) == MIX_FADING_OUT;
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  if (!player_->hasDevice_) return;
  if (!isMusic_) {
    Mix_Volume(channel_, MixerVolume());
  } else if (OnStream()) {
    Mix_VolumeMusic(MixerVolume());  // a song on the stream keeps its own volume
  }
}

int AudioSource::MixerVolume() const {
  const bool muted = isMusic_ ? Mute().music : Mute().effects;
  // Mute leaves `volume_` untouched, so unmuting restores it. Adding 0.5 rounds to the nearest
  // step: with a maximum of 128, 0.7 gives 89.6 + 0.5, cut to 90.
  return muted ? 0 : static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f);
}

// --- EffectPlayer ---

EffectPlayer::EffectPlayer() {
  hasDevice_ = MixerDevice::Acquire({});
  if (hasDevice_) {
    // An argument of -1 only asks for the current count. Channels are added but never reduced
    // here, since shrinking would stop those cut off.
    if (Mix_AllocateChannels(-1) < kEffectSources) Mix_AllocateChannels(kEffectSources);
    // Our channels are ours: no "first free channel" play can take them.
    Mix_ReserveChannels(kEffectSources);
  }
  // The constructor is private to this friend, so std::make_unique could not call it.
  for (int i = 0; i < kEffectSources; ++i) effects_[i].reset(new AudioSource(*this, i, false));
  music_.reset(new AudioSource(*this, -1, true));  // on the music stream, no channel
  // A mute set before this player existed reaches the mixer here.
  ApplyVolumes();
}

EffectPlayer::~EffectPlayer() {
  if (!hasDevice_) return;
  for (int channel = 0; channel < kEffectSources; ++channel) Mix_HaltChannel(channel);
  for (auto& [name, chunk] : clips_)
    if (chunk) Mix_FreeChunk(chunk);
  // Streams are freed before the device is released, because SDL_mixer needs to be open while its
  // music and chunks are freed.
  for (auto& [name, stream] : streams_) {
    if (!stream) continue;
    MixerDevice::Freeing(stream);
    Mix_FreeMusic(stream);
  }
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
  // A null is stored too, so a failed clip is neither looked up nor logged again.
  clips_.emplace(std::string(name), chunk);
  return chunk;
}

Mix_Music* EffectPlayer::Stream(std::string_view name) {
  // A clip keeps one stream pointer until the player is destroyed, which is what lets OnStream
  // recognise it by address.
  if (auto it = streams_.find(name); it != streams_.end()) return it->second;
  Mix_Music* stream = nullptr;
  const auto path = Resources::Resolve(kSoundsFolder + std::string(name));
  if (!path) {
    Debug::LogError("Sound not found: " + std::string(kSoundsFolder) + std::string(name));
  } else if (hasDevice_) {
    stream = Mix_LoadMUS(path->c_str());
    if (!stream) Debug::LogError("Cannot decode the sound " + path->string() + ": " + Mix_GetError());
  }
  streams_.emplace(std::string(name), stream);
  return stream;
}

void EffectPlayer::ApplyVolumes() {
  for (auto& source : effects_) source->ApplyVolume();
  music_->ApplyVolume();
}

bool EffectPlayer::mute() { return Mute().effects; }
bool EffectPlayer::musicMute() { return Mute().music; }

void EffectPlayer::SetMute(bool mute) {
  Mute().effects = mute;
  // Only an existing player needs the update; one built later applies the mute in its constructor.
  if (IsInstanceValid()) Instance().ApplyVolumes();
}

void EffectPlayer::SetMusicMute(bool mute) {
  Mute().music = mute;
  if (IsInstanceValid()) Instance().ApplyVolumes();
}

}  // namespace tilefall::platform
