/*
 * Stores a widget's colour and size after cleaning them, so NaN never reaches a reader of alpha,
 * width or height. The effective alpha is worked out on request by walking up the parents.
 */
#include "platform/ui/widget.h"

#include <cmath>

#include "platform/game_object.h"

namespace tilefall::platform {
namespace {
float SaneAlpha(float a) { return std::isnan(a) ? 0.0f : Clamp01(a); }
float SaneLength(float v) { return std::isnan(v) || v < 0 ? 0.0f : v; }
}  // namespace

void Widget::SetColor(Color color) {
  color.a = SaneAlpha(color.a);
  color_ = color;
}

void Widget::SetWidth(float width) { size_.x = SaneLength(width); }
void Widget::SetHeight(float height) { size_.y = SaneLength(height); }
void Widget::SetSize(Vector2 size) { size_ = {SaneLength(size.x), SaneLength(size.y)}; }

void Widget::SetAlpha(float alpha) { color_.a = SaneAlpha(alpha); }

float Widget::finalAlpha() const {
  float result = color_.a;
  // Starts at the parent because the widget's own alpha is already in: 0.5 under a 0.5 group gives
  // 0.25.
  for (const GameObject* o = gameObject().parent(); o; o = o->parent())
    if (const auto* group = o->GetComponent<Widget>()) result *= group->alpha();
  return result;
}

Vector3 Widget::worldPosition() const { return gameObject().position(); }

}  // namespace tilefall::platform
