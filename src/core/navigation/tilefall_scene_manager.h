#pragma once
// Starts navigation: once the first scene is up, the first-load (splash) screen opens.
#include "platform/component.h"

namespace tilefall {

class TilefallSceneManager : public platform::Component {
 protected:
  void Start() override;
};

}  // namespace tilefall
