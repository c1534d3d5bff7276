#pragma once
// A UI element that takes pointers: buttons, toggles, scroll lists, and plain
// blockers that only stop touches from reaching what lies beneath (a popup's dim
// background). While enabled on an active object it is listed here, and the
// event system sends each pointer to the topmost listed control under it.
//
// The hit area is the object's BoxCollider2D when it has one (to make a small
// icon easier to hit), else its widget's rectangle.
#include <cstdint>
#include <vector>

#include "platform/box_collider_2d.h"
#include "platform/component.h"
#include "platform/math.h"

namespace tilefall::platform {

class UIControl : public Component {
 public:
  ~UIControl() override;

  // Controls enabled on active objects, in the order they were enabled.
  static const std::vector<UIControl*>& enabledControls();
  // A new number each time the control is enabled, 0 while it is not: tells a
  // control apart from a later one made at the same address.
  uint64_t enableSerial() const { return enableSerial_; }

  // A control that is not interactable still stops pointers, but ignores them.
  bool interactable() const { return interactable_; }
  virtual void SetInteractable(bool interactable) { interactable_ = interactable; }

  Bounds2D hitBounds() const;
  bool Contains(Vector2 world) const { return hitBounds().Contains(world); }
  // The depth of the widget on this object (0 without one): decides which of two
  // overlapping controls is on top.
  int32_t hitDepth() const;

  // From the event system, in world units of the camera the press was seen by.
  // `inside`: the pointer is within the hit area.
  virtual void OnPointerDown(Vector2 world) {}
  virtual void OnPointerMove(Vector2 world, bool inside) {}
  virtual void OnPointerUp(Vector2 world, bool inside) {}
  // The press ends without a release: the finger was cancelled or a list took it
  // over as a drag.
  virtual void OnPointerCancel() {}

 protected:
  UIControl() = default;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool interactable_ = true;
  uint64_t enableSerial_ = 0;
};

class UIInputBlocker final : public UIControl {};

}  // namespace tilefall::platform
