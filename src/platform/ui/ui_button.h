#pragma once
// A pressable control. Input (or a test) calls Click(); the click handlers run
// only while the button is interactable and its object active.
#include <functional>
#include <vector>

#include "platform/component.h"

namespace tilefall::platform {

class UIButton : public Component {
 public:
  std::vector<std::function<void()>> onClick;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  // A press: true when the handlers ran.
  bool Click();

 private:
  bool interactable_ = true;
};

}  // namespace tilefall::platform
