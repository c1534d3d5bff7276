#pragma once
// A pressable control. A finger or click that goes down on it presses it (its
// picture darkens while pressed and the pointer stays on it); releasing inside
// clicks it. Code (or a test) may click it directly with Click(). The click
// handlers run only while the button is interactable and its object active; a
// button that is not interactable shows its picture dimmed. A click sounds the
// press cue (ui_sound.h). Its picture's colour
// is put back when the button looks normal again, so set that colour while it
// does.
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/ui/ui_control.h"

namespace tilefall::platform {

class UIButton : public UIControl {
 public:
  // Share of its colour a pressed button's picture keeps.
  static constexpr float kPressedShade = 0.8f;
  // Share of its colour and alpha a button that is not interactable keeps.
  static constexpr float kDisabledShade = 0.5f;

  std::vector<std::function<void()>> onClick;

  void SetInteractable(bool interactable) override;
  bool pressed() const { return pressed_; }

  // A press: true when the handlers ran.
  bool Click();

  void OnPointerDown(Vector2 world) override;
  void OnPointerMove(Vector2 world, bool inside) override;
  void OnPointerUp(Vector2 world, bool inside) override;
  void OnPointerCancel() override;

 protected:
  void OnDisable() override;

 private:
  void SetPressed(bool pressed);
  void ApplyLook();

  bool tracking_ = false;  // a pointer went down here and has not been released
  bool pressed_ = false;
  bool shaded_ = false;  // the picture shows a pressed or disabled look
  Color normalColor_{};
};

}  // namespace tilefall::platform
