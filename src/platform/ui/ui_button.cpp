/*
 * Turns pointer events into clicks and shades the button's sprite to match its state. A press
 * starts tracking, moves while tracked switch the pressed look, and a release inside clicks only
 * if tracking is still on. Cancelling, disabling or losing interactability ends the tracking, so a
 * later release does nothing.
 */
#include "platform/ui/ui_button.h"

#include "platform/game_object.h"
#include "platform/ui/ui_sound.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {

bool UIButton::Click() {
  if (!interactable() || !isActiveAndEnabled()) return false;
  UISound::Play(UISoundCue::Press);  // before the handlers: the press is heard, not what they ask for
  InvokeAll(onClick);
  return true;
}

void UIButton::SetInteractable(bool interactable) {
  UIControl::SetInteractable(interactable);
  if (!interactable) tracking_ = pressed_ = false;
  ApplyLook();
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
  // Both flags are cleared before Click, so handlers run with the button already released.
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
  ApplyLook();
}

void UIButton::ApplyLook() {
  auto* sprite = GetComponent<UISprite>();
  if (!sprite) return;
  const float shade = !interactable() ? kDisabledShade : pressed_ ? kPressedShade : 1.0f;
  const float alphaShade = interactable() ? 1.0f : kDisabledShade;
  if (shade == 1 && alphaShade == 1) {
    if (shaded_) sprite->SetColor(normalColor_);
    shaded_ = false;
    return;
  }
  // The colour is saved only on leaving the unshaded state; saving it again when a pressed button
  // becomes non-interactable would shade an already shaded colour.
  if (!shaded_) normalColor_ = sprite->color();
  shaded_ = true;
  sprite->SetColor({normalColor_.r * shade, normalColor_.g * shade, normalColor_.b * shade, normalColor_.a * alphaShade});
}

}  // namespace tilefall::platform
