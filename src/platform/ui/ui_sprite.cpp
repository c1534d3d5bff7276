/*
 * Keeps the fill share within 0..1, with NaN stored as 0.
 */
#include "platform/ui/ui_sprite.h"

#include <cmath>

namespace tilefall::platform {

void UISprite::SetFillAmount(float fill) { fillAmount_ = std::isnan(fill) ? 0.0f : Clamp01(fill); }

}  // namespace tilefall::platform
