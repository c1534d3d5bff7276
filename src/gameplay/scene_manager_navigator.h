#pragma once
// The run's screens through scene navigation: the continue offer as a popup and
// the result as a scene without transition, each with the controller
// (`OnManager*`) as its data; home is the menu scene on its song list panel. The
// pause panel is a popup with the controller as its data, when it is registered.
#include "gameplay/run_navigator.h"

namespace tilefall {

class SceneManagerNavigator : public RunNavigator {
 public:
  void OpenContinuePopup(OnManager& controller) override;
  void OpenResult(OnManager& controller) override;
  void OpenHome() override;
  void OpenPausePanel(OnManager& controller) override;

  // The one the gameplay scene uses when it is given no other.
  static SceneManagerNavigator& Shared();
};

}  // namespace tilefall
