#include "platform/box_collider_2d.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/singleton.h"

namespace tilefall::platform {
namespace {

struct ColliderRegistry : Singleton<ColliderRegistry> {
  std::vector<BoxCollider2D*> colliders;  // in the order they were enabled
  size_t existing = 0;                    // colliders made and not yet gone, enabled or not
};

// The list has room for every collider there is, so enabling one (a pooled tile
// shown during play) never grows it.
void Count(int change) {
  if (change < 0 && !ColliderRegistry::IsInstanceValid()) return;
  auto& registry = ColliderRegistry::Instance();
  registry.existing = change < 0 && registry.existing == 0 ? 0 : registry.existing + change;
  if (registry.colliders.capacity() < registry.existing) registry.colliders.reserve(2 * registry.existing);
}

void Register(BoxCollider2D* collider) {
  auto& list = ColliderRegistry::Instance().colliders;
  if (std::find(list.begin(), list.end(), collider) == list.end()) list.push_back(collider);
}

void Unregister(BoxCollider2D* collider) {
  if (!ColliderRegistry::IsInstanceValid()) return;
  auto& list = ColliderRegistry::Instance().colliders;
  list.erase(std::remove(list.begin(), list.end(), collider), list.end());  // keeps the order of the rest
}

}  // namespace

Bounds2D Bounds2D::FromCorners(Vector2 a, Vector2 b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

BoxCollider2D::BoxCollider2D() { Count(+1); }

BoxCollider2D::BoxCollider2D(Vector2 size, Vector2 offset) : size_(size), offset_(offset) { Count(+1); }

BoxCollider2D::~BoxCollider2D() {
  Unregister(this);
  Count(-1);
}

int BoxCollider2D::layer() const { return gameObject().layer(); }

Bounds2D BoxCollider2D::bounds() const {
  const Vector3 origin = gameObject().position();
  const Vector3 scale = gameObject().lossyScale();
  const Vector2 centre{origin.x + offset_.x * scale.x, origin.y + offset_.y * scale.y};
  // A negative scale mirrors the box; its extent stays the same.
  const Vector2 half{std::abs(size_.x * scale.x) / 2, std::abs(size_.y * scale.y) / 2};
  return {centre - half, centre + half};
}

const std::vector<BoxCollider2D*>& BoxCollider2D::enabledColliders() {
  return ColliderRegistry::Instance().colliders;
}

void BoxCollider2D::OnEnable() { Register(this); }

void BoxCollider2D::OnDisable() { Unregister(this); }

}  // namespace tilefall::platform
