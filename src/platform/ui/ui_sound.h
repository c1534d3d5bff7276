#pragma once
// The sounds the widgets and the screen stack ask for: a button pressed, a switch
// or tab flipped, a popup opening or closing, one step of a counter. The platform
// only names the cue; the game says what it sounds like through the seam (filled
// by the composition root and by tests; unset, nothing is heard).
//
// A cue sounds at most once a frame, and a press and a switch count as one cue:
// a tab whose handler asks for its own click, or two popups opening together, are
// heard once. Counting steps tick at most every kCountStepSeconds of game time,
// however fast the number runs.
#include <cstdint>
#include <functional>

#include "platform/seams.h"

namespace tilefall::platform {

enum class UISoundCue { Press, Switch, PopupOpen, PopupClose, CountStep };

class UISound {
 public:
  static constexpr double kCountStepSeconds = 0.04;

  struct Seams {
    std::function<void(UISoundCue)> play;
    TILEFALL_SEAMS(UISound, play)
  };
  static Seams& GetSeams();

  // Plays the cue unless it (or, for a press or switch, either) already sounded this frame.
  static void Play(UISoundCue cue);
};

}  // namespace tilefall::platform
