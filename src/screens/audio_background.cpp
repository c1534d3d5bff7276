/*
 * Starts and fades the menu loop on the effect player's music source. Play and stop each run as a
 * routine and cancel the earlier one first, so a delayed start and a fade do not work against each
 * other. The on/off setting is loaded on waking and decides whether a play request does anything.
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

void AudioBackground::PlaySoundBackground(float delay) {
  if (!canMusic) return;
  StopAllRoutines();
  // A cancelled fade never reaches its own reset of the flag, so it is cleared here.
  fading_ = false;
  StartRoutine(PlayAfter(delay));
}

platform::Routine AudioBackground::PlayAfter(float delay) {
  if (delay > 0) co_await platform::WaitForSeconds(delay);
  if (!canMusic) co_return;
  platform::AudioSource& music = Music();
  if (music.isPlaying() && music.volume() > 0) co_return;
  if (BackgroundMusic.empty()) co_return;
  music.SetVolume(kVolume);
  music.SetLoop(true);
  music.Play(BackgroundMusic);
}

void AudioBackground::StopBackgroundMusic() {
  StopAllRoutines();
  fading_ = true;
  StartRoutine(FadeOut());
}

platform::Routine AudioBackground::FadeOut() {
  platform::AudioSource& music = Music();
  // From volume 0.3 in steps of 0.05 every 0.1 s, the fade takes about 0.6 s.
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
  // Unmuting comes before the play; muting is left to the end of the fade, which would otherwise
  // be inaudible.
  if (canMusic) platform::EffectPlayer::SetMusicMute(false);
  platform::PlayerPrefs::SetInt(ProjectConstants::Keys::canBackgroundMusic, canMusic ? 1 : 0);
  platform::PlayerPrefs::Save();
  if (canMusic) {
    PlaySoundBackground(0);
  } else {
    StopBackgroundMusic();
  }
}

}  // namespace tilefall
