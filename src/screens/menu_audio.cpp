/*
 * Turns a sound cue into a clip, an effect source and a volume through one table, then plays it on
 * the shared effect player. Music takes a separate path through AudioBackground, and the preload
 * step readies both kinds.
 */
#include "screens/menu_audio.h"

#include "core/navigation/project_constants.h"
#include "platform/audio/effect_player.h"
#include "platform/player_prefs.h"
#include "screens/audio_background.h"

namespace tilefall {
namespace {

struct CueSound {
  const char* clip;
  int source;
  float volume;  // below full: a click over a coin or the music must not clip
};

CueSound SoundOf(platform::UISoundCue cue) {
  using Cue = platform::UISoundCue;
  // No default case: a cue value outside the five falls through to the return below and sounds
  // like a press.
  switch (cue) {
    case Cue::Press: return {MenuSoundClips::press, MenuSoundClips::clickSource, 0.6f};
    case Cue::Switch: return {MenuSoundClips::toggle, MenuSoundClips::clickSource, 0.6f};
    case Cue::PopupOpen: return {MenuSoundClips::popupOpen, MenuSoundClips::popupSource, 0.4f};
    case Cue::PopupClose: return {MenuSoundClips::popupClose, MenuSoundClips::popupSource, 0.4f};
    case Cue::CountStep: return {MenuSoundClips::countStep, MenuSoundClips::countSource, 0.4f};
  }
  return {MenuSoundClips::press, MenuSoundClips::clickSource, 0.6f};
}

}  // namespace

void PlayUISoundCue(platform::UISoundCue cue) {
  const CueSound sound = SoundOf(cue);
  platform::AudioSource& source = platform::EffectPlayer::Instance().source(sound.source);
  // Sources are shared between cues, so the volume is set before every play: Press and Switch both
  // use source 0 at 0.6.
  source.SetVolume(sound.volume);
  source.Play(sound.clip);
}

void PreloadMenuAudio() {
  platform::EffectPlayer& player = platform::EffectPlayer::Instance();
  for (const char* clip : {MenuSoundClips::press, MenuSoundClips::toggle, MenuSoundClips::popupOpen,
                           MenuSoundClips::popupClose, MenuSoundClips::countStep})
    player.Preload(clip);
  // A switch that was never stored reads as 1, so the music is opened in that case too.
  if (platform::PlayerPrefs::GetInt(ProjectConstants::Keys::canBackgroundMusic, 1) == 1)
    player.PreloadMusic(AudioBackground::kMenuMusic);
}

void StartMenuAudio() {
  PreloadMenuAudio();  // already read: only looks them up
  AudioBackground::Instance().PlaySoundBackground(0);
}

}  // namespace tilefall
