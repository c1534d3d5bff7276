/*
 * Works out a hit area's world box afresh on each call and keeps the doubly linked chain of
 * enabled hit areas. OnEnable joins the chain; OnDisable and the destructor leave it, and inChain_
 * turns a repeated join or leave into nothing.
 */
#include "platform/box_collider_2d.h"

#include <algorithm>

#include "platform/game_object.h"

namespace tilefall::platform {

Bounds2D Bounds2D::FromCorners(Vector2 a, Vector2 b) {
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

BoxCollider2D::BoxCollider2D() = default;

BoxCollider2D::BoxCollider2D(Vector2 size, Vector2 offset) : size_(size), offset_(offset) {}

BoxCollider2D::~BoxCollider2D() { LeaveChain(); }

int BoxCollider2D::layer() const { return gameObject().layer(); }

Bounds2D BoxCollider2D::bounds() const {
  const Vector3 origin = gameObject().position();
  const Vector3 scale = gameObject().lossyScale();
  // The offset keeps the scale's sign: origin 10, offset 2, size 4 and scale -0.5 give centre 9
  // and half 1, so x runs from 8 to 10.
  const Vector2 centre{origin.x + offset_.x * scale.x, origin.y + offset_.y * scale.y};
  // A negative scale mirrors the box; its extent stays the same.
  const Vector2 half{std::abs(size_.x * scale.x) / 2, std::abs(size_.y * scale.y) / 2};
  return {centre - half, centre + half};
}

std::vector<BoxCollider2D*> BoxCollider2D::enabledColliders() {
  std::vector<BoxCollider2D*> list;
  for (BoxCollider2D* c = firstEnabled_; c; c = c->nextEnabled_) list.push_back(c);
  return list;
}

void BoxCollider2D::OnEnable() { JoinChain(); }

void BoxCollider2D::OnDisable() { LeaveChain(); }

// Enabled again after a pause counts as enabled anew: the hit area goes to the end.
void BoxCollider2D::JoinChain() {
  // Joining again while last would link this one to itself, and a walk would never end.
  if (inChain_) return;
  inChain_ = true;
  previousEnabled_ = lastEnabled_;
  nextEnabled_ = nullptr;
  (lastEnabled_ ? lastEnabled_->nextEnabled_ : firstEnabled_) = this;
  lastEnabled_ = this;
}

// The others keep their order.
void BoxCollider2D::LeaveChain() {
  // Outside the chain both links are null, so going on would clear both ends and lose every other
  // member.
  if (!inChain_) return;
  inChain_ = false;
  (previousEnabled_ ? previousEnabled_->nextEnabled_ : firstEnabled_) = nextEnabled_;
  (nextEnabled_ ? nextEnabled_->previousEnabled_ : lastEnabled_) = previousEnabled_;
  previousEnabled_ = nullptr;
  nextEnabled_ = nullptr;
}

}  // namespace tilefall::platform
