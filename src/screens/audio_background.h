#pragma once
// The menu's background music on the effect player's music source, and its
// setting "canBackgroundMusic" (1 on, the default; 0 off). The music fades in
// when it starts (coming back from a run, whose start faded it out) and is not
// started again while it plays or fades in. Switching the music off fades it out
// and then mutes the mixer's music source for the process, so nothing else
// brings it back until it is switched on again.
#include <string>

#include "platform/routine.h"
#include "platform/singleton.h"

namespace tilefall {

class AudioBackground : public platform::SingletonMono<AudioBackground> {
 public:
  static constexpr float kVolume = 0.3f;
  static constexpr float kFadeStep = 0.05f;
  static constexpr float kFadeInterval = 0.1f;
  static constexpr const char* kMenuMusic = "menu_music";

  // The loop played in the menus: a clip of assets/sounds by name; empty plays
  // nothing (the setting still applies).
  std::string BackgroundMusic = kMenuMusic;
  bool canMusic = true;

  // Plays the loop after `delay` seconds unless it already plays (or music is off).
  void PlaySoundBackground(float delay);
  // Cancels a pending play and fades the music out.
  void StopBackgroundMusic();
  // Switches the music setting and stores it.
  void SetCanMusic();

  bool IsFadingOut() const { return fading_; }
  bool IsFadingIn() const { return fadingIn_; }

 protected:
  void Awake() override;

 private:
  // Playing, or about to be heard: neither fading out (here or by the mixer,
  // as a run's start does) nor silent unless fading in.
  bool IsHeard() const;
  platform::Routine PlayAfter(float delay);
  platform::Routine FadeOut();

  bool fading_ = false;
  bool fadingIn_ = false;
};

}  // namespace tilefall
