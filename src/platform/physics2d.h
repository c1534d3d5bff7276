#pragma once
// Queries over the enabled 2D hit areas (BoxCollider2D) of active objects, filtered
// by a layer mask (bit n selects layer n). When several hit areas meet a query, the
// one that was enabled first wins: tiles laid earlier are found before later ones,
// and a pooled tile shown again counts as newly laid. Queries allocate nothing.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace tilefall::platform {

class BoxCollider2D;

// The result of a line query: the hit area met, where the segment enters it, and
// how far along the segment that is. Converts to false when nothing was hit.
struct RaycastHit2D {
  BoxCollider2D* collider = nullptr;
  Vector2 point{};
  float distance = 0;  // from the start, in world units
  float fraction = 0;  // 0 at the start, 1 at the end
  explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
 public:
  static constexpr int32_t kAllLayers = -1;

  // The first hit area overlapping the box with corners `pointA` and `pointB`.
  static BoxCollider2D* OverlapArea(Vector2 pointA, Vector2 pointB, int32_t layerMask = kAllLayers);
  // The first hit area containing `point`.
  static BoxCollider2D* OverlapPoint(Vector2 point, int32_t layerMask = kAllLayers);
  // The first hit area the segment from `start` to `end` meets.
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, int32_t layerMask = kAllLayers);

  // The hit areas that take part in queries, in the order they were enabled (a
  // copy that allocates: for tests and tools, not the frame loop).
  static std::vector<BoxCollider2D*> colliders();
  static bool LayerInMask(int layer, int32_t layerMask);
};

}  // namespace tilefall::platform
