/*
 * Fades a looping clip in and out on the effect player's shared music source. Starting and
 * stopping both cancel the running routines, reset the fade flags and launch one coroutine, so a
 * single fade drives the volume at a time. The stored setting, read in Awake, gates every start.
 */
#include "screens/audio_background.h"

#include <algorithm>

#include "core/navigation/project_constants.h"
#include "platform/audio/effect_player.h"
#include "platform/player_prefs.h"

namespace tilefall {
namespace {

platform::AudioSource& Music() { return platform::EffectPlayer::Instance().musicSource(); }

}  // namespace

void AudioBackground::Awake() {
  canMusic = platform::PlayerPrefs::GetInt(ProjectConstants::Keys::canBackgroundMusic, 1) == 1;
  platform::EffectPlayer::SetMusicMute(!canMusic);
}

bool AudioBackground::IsHeard() const {
  const platform::AudioSource& music = Music();
  return music.isPlaying() && !music.isFadingOut() && !fading_ && (fadingIn_ || music.volume() > 0);
}

void AudioBackground::PlaySoundBackground(float delay) {
  if (!canMusic || IsHeard()) return;  // a fade-in under way goes on
  StopAllRoutines();
  fading_ = false;
  fadingIn_ = false;
  StartRoutine(PlayAfter(delay));
}

platform::Routine AudioBackground::PlayAfter(float delay) {
  if (delay > 0) co_await platform::WaitForSeconds(delay);
  // Asked again because the setting or the source may have changed during the delay.
  if (!canMusic || IsHeard() || BackgroundMusic.empty()) co_return;
  platform::AudioSource& music = Music();
  music.SetVolume(0);
  music.SetLoop(true);
  music.Play(BackgroundMusic);
  fadingIn_ = true;
  // From 0 in steps of 0.05 every 0.1 seconds, 0.3 is reached after about 0.6 seconds.
  while (music.volume() < kVolume) {
    co_await platform::WaitForSeconds(kFadeInterval);
    if (music.isFadingOut()) break;  // a run started meanwhile
    music.SetVolume(std::min(kVolume, music.volume() + kFadeStep));
  }
  fadingIn_ = false;
}

void AudioBackground::StopBackgroundMusic() {
  StopAllRoutines();
  fadingIn_ = false;
  fading_ = true;
  StartRoutine(FadeOut());
}

platform::Routine AudioBackground::FadeOut() {
  platform::AudioSource& music = Music();
  while (music.volume() > 0) {
    music.SetVolume(std::max(0.0f, music.volume() - kFadeStep));
    co_await platform::WaitForSeconds(kFadeInterval);
  }
  music.Stop();
  fading_ = false;
  // Switched off: the mixer's music stays silent for the process from here on.
  if (!canMusic) platform::EffectPlayer::SetMusicMute(true);
}

void AudioBackground::SetCanMusic() {
  canMusic = !canMusic;
  // A finished fade-out may have left the mixer muted, so it is unmuted before the loop restarts.
  if (canMusic) platform::EffectPlayer::SetMusicMute(false);
  platform::PlayerPrefs::SetInt(ProjectConstants::Keys::canBackgroundMusic, canMusic ? 1 : 0);
  platform::PlayerPrefs::Save();
  if (canMusic) {
    // A fade-out still running does not count as heard, so it is cancelled and the loop starts
    // again from silence.
    PlaySoundBackground(0);
  } else {
    StopBackgroundMusic();
  }
}

}  // namespace tilefall
