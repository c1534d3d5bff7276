#pragma once
// The home panels' enter and leave clips, by trigger name: "showtoleft" slides
// the panel in from the right, "showtoright" from the left, "hidetoleft" and
// "hidetoright" slide it out that way, fading as they go. The leave clips last
// as long as a panel switch waits for them.
#include "platform/ui/ui_animator.h"

namespace tilefall {

inline constexpr float kPanelShowSeconds = 0.25f;
inline constexpr float kPanelHideSeconds = 0.12f;
inline constexpr float kPanelSlideDistance = 240;  // design units, a fifth of the width plus a little

// Adds the four clips to `animator`, posing `target` (its local x and its widget's alpha).
void AddPanelClips(platform::UIAnimator& animator, platform::GameObject& target);

}  // namespace tilefall
