#include "platform/ui/ui_button.h"

#include "platform/game_object.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {

bool UIButton::Click() {
  if (!interactable() || !isActiveAndEnabled()) return false;
  InvokeAll(onClick);
  return true;
}

void UIButton::SetInteractable(bool interactable) {
  UIControl::SetInteractable(interactable);
  if (!interactable) OnPointerCancel();
}

void UIButton::OnPointerDown(Vector2) {
  tracking_ = true;
  SetPressed(true);
}

void UIButton::OnPointerMove(Vector2, bool inside) {
  if (tracking_) SetPressed(inside);
}

void UIButton::OnPointerUp(Vector2, bool inside) {
  const bool wasTracking = tracking_;
  tracking_ = false;
  SetPressed(false);
  if (wasTracking && inside) Click();
}

void UIButton::OnPointerCancel() {
  tracking_ = false;
  SetPressed(false);
}

void UIButton::OnDisable() {
  UIControl::OnDisable();
  OnPointerCancel();
}

void UIButton::SetPressed(bool pressed) {
  if (pressed == pressed_) return;
  pressed_ = pressed;
  auto* sprite = GetComponent<UISprite>();
  if (!sprite) return;
  if (pressed) {
    unpressedColor_ = sprite->color();
    sprite->SetColor({unpressedColor_.r * kPressedShade, unpressedColor_.g * kPressedShade,
                      unpressedColor_.b * kPressedShade, unpressedColor_.a});
  } else {
    sprite->SetColor(unpressedColor_);
  }
}

}  // namespace tilefall::platform
