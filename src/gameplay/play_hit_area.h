#pragma once
// Stand-in for the engine's 2D hit areas and their overlap queries until the
// platform's ones land. A hit area is a box `size` wide and tall around its
// object's world position plus `offset` (both scaled by the object's world scale)
// on its object's layer; it takes part in queries while enabled on an active
// object. When several hit areas meet a query, the one enabled first wins, so a
// tile laid earlier is found before later ones. Queries allocate nothing.
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace tilefall {

class PlayHitArea : public platform::Component {
 public:
  PlayHitArea() = default;
  PlayHitArea(platform::Vector2 size, platform::Vector2 offset) : size_(size), offset_(offset) {}
  ~PlayHitArea() override;

  platform::Vector2 size() const { return size_; }
  void SetSize(platform::Vector2 size) { size_ = size; }
  platform::Vector2 offset() const { return offset_; }
  void SetOffset(platform::Vector2 offset) { offset_ = offset; }
  int layer() const;
  // World-space box: lower-left and upper-right corners.
  void Bounds(platform::Vector2& min, platform::Vector2& max) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Vector2 size_{1, 1};
  platform::Vector2 offset_{};
};

class PlayPhysics {
 public:
  // The first hit area overlapping the box with corners a and b (edges count).
  static PlayHitArea* OverlapArea(platform::Vector2 a, platform::Vector2 b, int32_t layerMask);
  // The first hit area the segment from start to end meets.
  static PlayHitArea* Linecast(platform::Vector2 start, platform::Vector2 end, int32_t layerMask);

 private:
  friend class PlayHitArea;
  static std::vector<PlayHitArea*>& Registered();
};

}  // namespace tilefall
