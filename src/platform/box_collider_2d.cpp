#include "platform/box_collider_2d.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/physics2d.h"

namespace tilefall::platform {

Bounds2D Bounds2D::FromCorners(Vector2 a, Vector2 b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

BoxCollider2D::~BoxCollider2D() { Physics2D::Unregister(this); }

int BoxCollider2D::layer() const { return gameObject().layer(); }

Bounds2D BoxCollider2D::bounds() const {
  const Vector3 origin = gameObject().position();
  const Vector3 scale = gameObject().lossyScale();
  const Vector2 centre{origin.x + offset_.x * scale.x, origin.y + offset_.y * scale.y};
  // A negative scale mirrors the box; its extent stays the same.
  const Vector2 half{std::abs(size_.x * scale.x) / 2, std::abs(size_.y * scale.y) / 2};
  return {centre - half, centre + half};
}

void BoxCollider2D::OnEnable() { Physics2D::Register(this); }

void BoxCollider2D::OnDisable() { Physics2D::Unregister(this); }

}  // namespace tilefall::platform
