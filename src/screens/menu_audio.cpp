#include "screens/menu_audio.h"

#include "platform/audio/effect_player.h"
#include "screens/audio_background.h"

namespace tilefall {
namespace {

struct CueSound {
  const char* clip;
  int source;
};

CueSound SoundOf(platform::UISoundCue cue) {
  using Cue = platform::UISoundCue;
  switch (cue) {
    case Cue::Press: return {MenuSoundClips::press, MenuSoundClips::clickSource};
    case Cue::Switch: return {MenuSoundClips::toggle, MenuSoundClips::clickSource};
    case Cue::PopupOpen: return {MenuSoundClips::popupOpen, MenuSoundClips::popupSource};
    case Cue::PopupClose: return {MenuSoundClips::popupClose, MenuSoundClips::popupSource};
    case Cue::CountStep: return {MenuSoundClips::countStep, MenuSoundClips::countSource};
  }
  return {MenuSoundClips::press, MenuSoundClips::clickSource};
}

}  // namespace

void PlayUISoundCue(platform::UISoundCue cue) {
  const CueSound sound = SoundOf(cue);
  platform::EffectPlayer::Instance().source(sound.source).Play(sound.clip);
}

void StartMenuAudio() {
  platform::EffectPlayer& player = platform::EffectPlayer::Instance();
  for (const char* clip : {MenuSoundClips::press, MenuSoundClips::toggle, MenuSoundClips::popupOpen,
                           MenuSoundClips::popupClose, MenuSoundClips::countStep})
    player.Preload(clip);
  AudioBackground::Instance().PlaySoundBackground(0);
}

}  // namespace tilefall
