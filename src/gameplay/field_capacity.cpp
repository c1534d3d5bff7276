#include "gameplay/field_capacity.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tilefall {
namespace {

// A tile's stay on the field as a range of camera positions, opened and closed
// by two events; a sweep over the sorted events counts the tiles there at once.
struct Event {
  float cameraY;
  int delta;  // +1: laid, -1: retired
  bool isShort;
};

}  // namespace

FieldCapacity DensestStretch(const OnSSong& song, float unitsPerMs, float activeHeight, float shortTileHeight) {
  FieldCapacity capacity;
  if (song.notes.empty() || !(unitsPerMs > 0) || !(song.bpm > 0)) return capacity;
  const float beatMs = 60000 / song.bpm;
  // Camera y at which a tile at y is laid, and at which one with top t is
  // retired; each widened by a tile for the frame's scroll and the scroll back
  // of a death.
  const float layAhead = activeHeight + 2 * shortTileHeight;
  const float retireBehind = activeHeight / 2 + shortTileHeight;
  std::vector<Event> events;
  events.reserve(song.notes.size() * 2);
  for (const OnSSong::Note& n : song.notes) {
    const bool isShort = n.durationMs < beatMs;
    const float y = unitsPerMs * n.timeMs;
    const float height = isShort ? shortTileHeight : n.durationMs * unitsPerMs;
    if (!std::isfinite(y) || !std::isfinite(height)) continue;
    events.push_back({y - layAhead, +1, isShort});
    events.push_back({y + std::max(0.0f, height) + retireBehind, -1, isShort});
  }
  // At one camera position a tile laid counts before a tile retired.
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.cameraY != b.cameraY ? a.cameraY < b.cameraY : a.delta > b.delta;
  });
  int shortNow = 0, longNow = 0;
  for (const Event& e : events) {
    (e.isShort ? shortNow : longNow) += e.delta;
    capacity.shortTiles = std::max(capacity.shortTiles, shortNow);
    capacity.longTiles = std::max(capacity.longTiles, longNow);
    capacity.allTiles = std::max(capacity.allTiles, shortNow + longNow);
  }
  capacity.shortTiles += 1;
  capacity.longTiles += 1;
  capacity.allTiles += 1;
  return capacity;
}

}  // namespace tilefall
