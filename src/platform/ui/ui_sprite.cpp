#include "platform/ui/ui_sprite.h"

#include <cmath>

namespace tilefall::platform {
namespace {
float SaneLength(float v) { return std::isnan(v) || v < 0 ? 0.0f : v; }
}  // namespace

void UISprite::SetWidth(float width) { size_.x = SaneLength(width); }
void UISprite::SetHeight(float height) { size_.y = SaneLength(height); }
void UISprite::SetSize(Vector2 size) { size_ = {SaneLength(size.x), SaneLength(size.y)}; }

void UISprite::SetFillAmount(float fill) { fillAmount_ = std::isnan(fill) ? 0.0f : Clamp01(fill); }

}  // namespace tilefall::platform
