/*
 * Answers area, point and line queries by walking the enabled colliders from first to next and
 * returning the first whose layer is in the mask and whose bounds meet the query. Nothing is
 * sorted or kept between calls. Linecast gets an entry fraction from the slab test and derives
 * point and distance from it.
 */
#include "platform/physics2d.h"

#include <algorithm>
#include <cmath>

#include "platform/box_collider_2d.h"

namespace tilefall::platform {
namespace {

// Where the segment start + t * dir, t in [0, 1], first touches the box; false
// when it misses. Slabs per axis, edges included.
bool SegmentEntersBox(Vector2 start, Vector2 dir, const Bounds2D& box, float& tEnter) {
  float tMin = 0, tMax = 1;
  auto clip = [&](float s, float d, float lo, float hi) {
    // Parallel to this axis: the segment is inside the slab throughout or never, and dividing
    // would give infinity or NaN.
    if (d == 0) return s >= lo && s <= hi;
    float t0 = (lo - s) / d, t1 = (hi - s) / d;
    if (t0 > t1) std::swap(t0, t1);
    // From 0 with d = 10, a slab 4..6 narrows the range to 0.4..0.6.
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    return tMin <= tMax;
  };
  if (!clip(start.x, dir.x, box.min.x, box.max.x) || !clip(start.y, dir.y, box.min.y, box.max.y)) return false;
  tEnter = tMin;
  return true;
}

}  // namespace

std::vector<BoxCollider2D*> Physics2D::colliders() { return BoxCollider2D::enabledColliders(); }

bool Physics2D::LayerInMask(int layer, int32_t layerMask) {
  // Shifting by a negative count or by 32 and more is undefined.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<uint32_t>(layerMask) & (1u << layer)) != 0;
}

BoxCollider2D* Physics2D::OverlapArea(Vector2 pointA, Vector2 pointB, int32_t layerMask) {
  const Bounds2D area = Bounds2D::FromCorners(pointA, pointB);
  for (BoxCollider2D* c = BoxCollider2D::firstEnabled(); c; c = c->nextEnabled())
    if (LayerInMask(c->layer(), layerMask) && c->bounds().Overlaps(area)) return c;
  return nullptr;
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) {
  for (BoxCollider2D* c = BoxCollider2D::firstEnabled(); c; c = c->nextEnabled())
    if (LayerInMask(c->layer(), layerMask) && c->bounds().Contains(point)) return c;
  return nullptr;
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int32_t layerMask) {
  const Vector2 dir = end - start;
  for (BoxCollider2D* c = BoxCollider2D::firstEnabled(); c; c = c->nextEnabled()) {
    if (!LayerInMask(c->layer(), layerMask)) continue;
    float t = 0;
    if (!SegmentEntersBox(start, dir, c->bounds(), t)) continue;
    const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // A later collider may lie nearer to the start; a start inside the box gives fraction 0.
    return RaycastHit2D{c, start + dir * t, length * t, t};
  }
  return {};
}

}  // namespace tilefall::platform
