#pragma once
// Base of every drawable UI element. Nothing is drawn here: a widget holds the
// state a renderer (and a test) reads. A plain Widget draws nothing itself and
// serves as a group whose alpha fades everything below it.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace tilefall::platform {

class Widget : public Component {
 public:
  // Draw order within a camera: higher depth is drawn later (on top).
  int32_t depth() const { return depth_; }
  void SetDepth(int32_t depth) { depth_ = depth; }

  // Colour including alpha; alpha is kept within 0..1.
  Color color() const { return color_; }
  void SetColor(Color color);
  float alpha() const { return color_.a; }
  void SetAlpha(float alpha);
  // Own alpha times the alpha of every widget on the objects above this one.
  float finalAlpha() const;

  // Size in UI units, centred on the object's position (labels wrap and align
  // within it; a width of 0 means a label does not wrap).
  float width() const { return size_.x; }
  float height() const { return size_.y; }
  Vector2 size() const { return size_; }
  void SetWidth(float width);
  void SetHeight(float height);
  void SetSize(Vector2 size);

  // Shown: the widget is enabled and its object is active in the hierarchy.
  bool isVisible() const { return isActiveAndEnabled(); }
  Vector3 worldPosition() const;

 private:
  int32_t depth_ = 0;
  Color color_{};
  Vector2 size_{100, 100};
};

// Calls every set callback of a list. The list is copied first: a callback may
// change the list it was called from.
template <typename... Args>
void InvokeAll(const std::vector<std::function<void(Args...)>>& callbacks, Args... args) {
  if (callbacks.empty()) return;
  auto copy = callbacks;
  for (auto& call : copy)
    if (call) call(args...);
}

}  // namespace tilefall::platform
