#pragma once
// A rectangular 2D hit area on a scene object. Its box is `size` wide and tall
// around the object's world position plus `offset`, both scaled by the object's
// world scale. It sits on its object's layer (0..31) and takes part in the
// Physics2D queries while it is enabled on an active object.
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace tilefall::platform {

// An axis-aligned box in world units; edges belong to the box.
struct Bounds2D {
  Vector2 min;
  Vector2 max;
  bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  bool Overlaps(const Bounds2D& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  // The box spanned by two opposite corners, in any order.
  static Bounds2D FromCorners(Vector2 a, Vector2 b);
};

class BoxCollider2D : public Component {
 public:
  BoxCollider2D();
  BoxCollider2D(Vector2 size, Vector2 offset);
  ~BoxCollider2D() override;

  Vector2 size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset) { offset_ = offset; }
  int layer() const;
  // The box in world units, as the queries see it now.
  Bounds2D bounds() const;

  // The hit areas enabled on active objects, in the order they were enabled: the
  // set Physics2D queries. They form a chain from the earliest enabled to the
  // latest, so enabling one joins the end and disabling one leaves its place in
  // the same few steps however many there are, and walking it allocates nothing.
  static BoxCollider2D* firstEnabled() { return firstEnabled_; }
  // The hit area enabled next after this one; null for the latest.
  BoxCollider2D* nextEnabled() const { return nextEnabled_; }
  // The same chain copied into a list (allocates: for tests and tools, not frames).
  static std::vector<BoxCollider2D*> enabledColliders();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void JoinChain();
  void LeaveChain();

  Vector2 size_{1, 1};
  Vector2 offset_{};
  bool inChain_ = false;
  BoxCollider2D* previousEnabled_ = nullptr;
  BoxCollider2D* nextEnabled_ = nullptr;
  // Plain pointers, not a world singleton: every hit area leaves the chain when it
  // is disabled or destroyed, so the chain is never left holding one that is gone.
  static constinit inline BoxCollider2D* firstEnabled_ = nullptr;
  static constinit inline BoxCollider2D* lastEnabled_ = nullptr;
};

}  // namespace tilefall::platform
