/*
 * Clamps the value and, only when it differs from the stored one, updates the fill sprite before
 * calling the listeners.
 */
#include "platform/ui/ui_progress_bar.h"

#include <cmath>

#include "platform/ui/ui_sprite.h"

namespace tilefall::platform {

void UIProgressBar::SetValue(float value) {
  const float clamped = std::isnan(value) ? 0.0f : Clamp01(value);
  if (clamped == value_) return;
  value_ = clamped;
  if (foregroundWidget) foregroundWidget->SetFillAmount(clamped);
  InvokeAll(onChange, clamped);
}

}  // namespace tilefall::platform
