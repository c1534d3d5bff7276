#pragma once
// What scene navigation asks of the persistent menu layer's controller.
#include "core/navigation/scenes.h"

namespace tilefall {

class MainMenuLayer {
 public:
  virtual ~MainMenuLayer() = default;
  virtual void SetMenuState(MainMenuState state) = 0;
  // Re-selects the bottom-bar toggle of the current home panel (home screen only).
  virtual void ResetToggleMainMenu(Scenes scene) = 0;
};

}  // namespace tilefall
