#pragma once
// What the menus sound like: the cues of the widgets and the screen stack
// (platform/ui/ui_sound.h) played as clips of assets/sounds on the effect
// player, all under the Sound switch (the effect player's mute); and the menu
// music with its clips read ahead. The composition root wires these into the
// seams (UISound::Seams::play, MainMenuController::Seams::startBackgroundMusic);
// tests wire the same.
#include "platform/ui/ui_sound.h"

namespace tilefall {

struct MenuSoundClips {
  static constexpr const char* press = "button";
  static constexpr const char* toggle = "toggle";
  static constexpr const char* popupOpen = "popup_open";
  static constexpr const char* popupClose = "popup_close";
  static constexpr const char* countStep = "tick";
  // Effect sources: clicks on the first, popups on the third, counting on the
  // fourth, so one never cuts another short (the second is the popups' own).
  static constexpr int clickSource = 0;
  static constexpr int popupSource = 2;
  static constexpr int countSource = 3;
};

// Plays the clip of a cue.
void PlayUISoundCue(platform::UISoundCue cue);

// Reads every cue's clip, and opens the music's stream when the Music switch is
// on, so that no press and no menu frame reads or decodes a file. Called once
// before the first frame; later calls only look.
void PreloadMenuAudio();

// The menu layer's music (AudioBackground: only when the Music switch is on,
// faded in, never restarted while it plays).
void StartMenuAudio();

}  // namespace tilefall
