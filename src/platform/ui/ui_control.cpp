#include "platform/ui/ui_control.h"

#include "platform/game_object.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {

UIControl::~UIControl() { UIEventSystem::Forget(this); }

void UIControl::OnEnable() { UIEventSystem::Instance().Register(this); }

void UIControl::OnDisable() { UIEventSystem::Forget(this); }

Bounds2D UIControl::hitBounds() const {
  if (const auto* collider = GetComponent<BoxCollider2D>(); collider && collider->enabled()) return collider->bounds();
  const Vector3 centre = gameObject().position();
  const Vector3 scale = gameObject().lossyScale();
  Vector2 size{};
  if (const auto* widget = GetComponent<Widget>()) size = widget->size();
  const Vector2 half{size.x * scale.x / 2, size.y * scale.y / 2};
  return Bounds2D::FromCorners({centre.x - half.x, centre.y - half.y}, {centre.x + half.x, centre.y + half.y});
}

int32_t UIControl::hitDepth() const {
  const auto* widget = GetComponent<Widget>();
  return widget ? widget->depth() : 0;
}

}  // namespace tilefall::platform
