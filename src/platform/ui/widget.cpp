#include "platform/ui/widget.h"

#include <cmath>

#include "platform/game_object.h"

namespace tilefall::platform {
namespace {
float SaneAlpha(float a) { return std::isnan(a) ? 0.0f : Clamp01(a); }
}  // namespace

void Widget::SetColor(Color color) {
  color.a = SaneAlpha(color.a);
  color_ = color;
}

void Widget::SetAlpha(float alpha) { color_.a = SaneAlpha(alpha); }

float Widget::finalAlpha() const {
  float result = color_.a;
  for (const GameObject* o = gameObject().parent(); o; o = o->parent())
    if (const auto* group = o->GetComponent<Widget>()) result *= group->alpha();
  return result;
}

Vector3 Widget::worldPosition() const { return gameObject().position(); }

}  // namespace tilefall::platform
