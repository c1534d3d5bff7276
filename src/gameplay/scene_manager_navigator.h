#pragma once
// The run's screens through scene navigation: the continue offer as a popup and
// the result as a scene without transition, each with the controller
// (`OnManager*`) as its data; home is the menu scene on its song list panel.
#include "gameplay/run_navigator.h"

namespace tilefall {

class SceneManagerNavigator : public RunNavigator {
 public:
  void OpenContinuePopup(OnManager& controller) override;
  void OpenResult(OnManager& controller) override;
  void OpenHome() override;

  // The one the gameplay scene uses when it is given no other.
  static SceneManagerNavigator& Shared();
};

}  // namespace tilefall
