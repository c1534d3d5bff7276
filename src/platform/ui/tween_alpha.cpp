/*
 * Turns each sample into an alpha for the object's widget, looked up every time; without a widget
 * the value is still kept and the error logged once.
 */
#include "platform/ui/tween_alpha.h"

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {

void TweenAlpha::OnSample(double t) {
  value_ = LerpExact(from, to, t);
  if (auto* widget = GetComponent<Widget>()) {
    widget->SetAlpha(value_);
  } else if (!reportedMissingWidget_) {
    reportedMissingWidget_ = true;
    Debug::LogError("TweenAlpha on '" + gameObject().name() + "' has no widget to fade");
  }
}

}  // namespace tilefall::platform
