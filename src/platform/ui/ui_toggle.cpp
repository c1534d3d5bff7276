#include "platform/ui/ui_toggle.h"

#include "platform/engine.h"
#include "platform/ui/ui_sound.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {

void UIToggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  if (on && group_ != 0) {
    // Every toggle of the group, shown or not, so that at most one is ever on.
    for (UIToggle* other : Engine::Instance().FindObjectsOfType<UIToggle>(true))
      if (other != this && other->group_ == group_ && other->isOn_) other->SetIsOn(false);
  }
  isOn_ = on;
  InvokeAll(onChange, on);
}

bool UIToggle::Click() {
  if (!interactable() || !isActiveAndEnabled()) return false;
  if (isOn_ && group_ != 0 && !optionCanBeNone_) return false;
  UISound::Play(UISoundCue::Switch);  // a press only: a value set by code is silent
  SetIsOn(!isOn_);
  return true;
}

void UIToggle::OnPointerUp(Vector2, bool inside) {
  const bool wasTracking = tracking_;
  tracking_ = false;
  if (wasTracking && inside) Click();
}

}  // namespace tilefall::platform
