#pragma once
// The menu's background music on the effect player's music source, and its
// setting "canBackgroundMusic" (1 on, the default; 0 off). Switching the music
// off fades it out and then mutes the mixer's music source for the process, so
// nothing else brings it back until it is switched on again.
#include <string>

#include "platform/routine.h"
#include "platform/singleton.h"

namespace tilefall {

class AudioBackground : public platform::SingletonMono<AudioBackground> {
 public:
  static constexpr float kVolume = 0.3f;
  static constexpr float kFadeStep = 0.05f;
  static constexpr float kFadeInterval = 0.1f;

  // The loop played in the menus: a clip of assets/sounds by name; empty plays
  // nothing (the setting still applies).
  std::string BackgroundMusic;
  bool canMusic = true;

  // Plays the loop after `delay` seconds unless it already plays (or music is off).
  void PlaySoundBackground(float delay);
  // Cancels a pending play and fades the music out.
  void StopBackgroundMusic();
  // Switches the music setting and stores it.
  void SetCanMusic();

  bool IsFadingOut() const { return fading_; }

 protected:
  void Awake() override;

 private:
  platform::Routine PlayAfter(float delay);
  platform::Routine FadeOut();

  bool fading_ = false;
};

}  // namespace tilefall
