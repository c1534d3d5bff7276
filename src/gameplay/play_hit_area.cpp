/*
 * Answers box and segment queries by scanning one process-wide list of hit areas in order.
 * Enabling an area appends it, disabling or destroying it erases it, and the layer mask filters
 * before any geometry is computed. Bounds are worked out afresh in each query, so a moved or
 * rescaled object needs no update call.
 */
#include "gameplay/play_hit_area.h"

#include <algorithm>
#include <utility>

#include "platform/game_object.h"

namespace tilefall {
using platform::Vector2;

std::vector<PlayHitArea*>& PlayPhysics::Registered() {
  static std::vector<PlayHitArea*> areas = [] {
    std::vector<PlayHitArea*> v;
    v.reserve(256);
    return v;
  }();
  return areas;
}

// Removes the pointer even if the area is still enabled, so the list never keeps a destroyed area.
PlayHitArea::~PlayHitArea() { OnDisable(); }

int PlayHitArea::layer() const { return gameObject().layer(); }

void PlayHitArea::Bounds(Vector2& min, Vector2& max) const {
  const platform::Vector3 p = gameObject().position();
  const platform::Vector3 s = gameObject().lossyScale();
  const float cx = p.x + offset_.x * s.x, cy = p.y + offset_.y * s.y;
  // A mirrored object has a negative scale, so the half extents are made positive below to keep
  // min <= max: at x = 10 with scale -1, width 2 and offset 1, the box runs from 8 to 10.
  const float hw = size_.x * s.x / 2, hh = size_.y * s.y / 2;
  min = {cx - (hw < 0 ? -hw : hw), cy - (hh < 0 ? -hh : hh)};
  max = {cx + (hw < 0 ? -hw : hw), cy + (hh < 0 ? -hh : hh)};
}

void PlayHitArea::OnEnable() {
  auto& areas = PlayPhysics::Registered();
  // Enabling twice keeps the first entry and its place in the order.
  if (std::find(areas.begin(), areas.end(), this) == areas.end()) areas.push_back(this);
}

void PlayHitArea::OnDisable() {
  auto& areas = PlayPhysics::Registered();
  auto it = std::find(areas.begin(), areas.end(), this);
  // Erasing shifts the rest down in order, which queries rely on to pick a winner.
  if (it != areas.end()) areas.erase(it);
}

namespace {
bool InMask(int layer, int32_t mask) { return layer >= 0 && layer < 32 && (mask & (int32_t(1) << layer)) != 0; }
}  // namespace

PlayHitArea* PlayPhysics::OverlapArea(Vector2 a, Vector2 b, int32_t layerMask) {
  const Vector2 qmin{std::min(a.x, b.x), std::min(a.y, b.y)};
  const Vector2 qmax{std::max(a.x, b.x), std::max(a.y, b.y)};
  for (PlayHitArea* area : Registered()) {
    if (!InMask(area->layer(), layerMask)) continue;
    Vector2 min, max;
    area->Bounds(min, max);
    if (min.x <= qmax.x && qmin.x <= max.x && min.y <= qmax.y && qmin.y <= max.y) return area;
  }
  return nullptr;
}

PlayHitArea* PlayPhysics::Linecast(Vector2 start, Vector2 end, int32_t layerMask) {
  const Vector2 d = end - start;
  for (PlayHitArea* area : Registered()) {
    if (!InMask(area->layer(), layerMask)) continue;
    Vector2 min, max;
    area->Bounds(min, max);
    // Clip the segment against the box, one axis at a time.
    float t0 = 0, t1 = 1;
    bool miss = false;
    const float starts[2] = {start.x, start.y}, deltas[2] = {d.x, d.y};
    const float mins[2] = {min.x, min.y}, maxs[2] = {max.x, max.y};
    // t0..t1 is the part of the segment inside the box so far: from x = 0 to 10, a box at 4..6
    // leaves 0.4..0.6, and an empty range is a miss.
    for (int axis = 0; axis < 2 && !miss; ++axis) {
      // No movement on this axis would divide by zero, so the start must already lie between the
      // edges.
      if (deltas[axis] == 0) {
        miss = starts[axis] < mins[axis] || starts[axis] > maxs[axis];
        continue;
      }
      float ta = (mins[axis] - starts[axis]) / deltas[axis];
      float tb = (maxs[axis] - starts[axis]) / deltas[axis];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      miss = t0 > t1;
    }
    if (!miss) return area;
  }
  return nullptr;
}

}  // namespace tilefall
