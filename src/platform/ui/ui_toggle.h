#pragma once
// An on/off control: a pointer released on it (or Click()) flips it. Toggles
// sharing a non-zero group behave as radio buttons: switching one on switches the
// others of the group off first. A click sounds the switch cue (ui_sound.h);
// SetIsOn is silent.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/ui/ui_control.h"

namespace tilefall::platform {

class UIToggle : public UIControl {
 public:
  // Called with the new value whenever it changes.
  std::vector<std::function<void(bool)>> onChange;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);

  int32_t group() const { return group_; }
  void SetGroup(int32_t group) { group_ = group; }
  // Whether a click may switch off the one toggle that is on in a group.
  bool optionCanBeNone() const { return optionCanBeNone_; }
  void SetOptionCanBeNone(bool canBeNone) { optionCanBeNone_ = canBeNone; }

  // A press: flips the value. Ignored while the toggle is not interactable or its
  // object is inactive.
  bool Click();

  void OnPointerDown(Vector2 world) override { tracking_ = true; }
  void OnPointerUp(Vector2 world, bool inside) override;
  void OnPointerCancel() override { tracking_ = false; }

 private:
  bool isOn_ = false;
  int32_t group_ = 0;
  bool optionCanBeNone_ = false;
  bool tracking_ = false;  // a pointer went down here and has not been released
};

}  // namespace tilefall::platform
