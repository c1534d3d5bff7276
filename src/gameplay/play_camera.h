#pragma once
// Stand-in for the engine's orthographic camera until the platform's one lands:
// it looks at the world around its object's position, `orthographicHeight` units
// tall and as wide as the screen's aspect. Screen points are pixels of the design
// screen (1080 x 1920, origin bottom-left); viewport points run from (0, 0) at the
// bottom-left to (1, 1) at the top-right.
#include "platform/component.h"
#include "platform/math.h"

namespace tilefall {

class PlayCamera : public platform::Component {
 public:
  static constexpr float kScreenWidth = 1080;
  static constexpr float kScreenHeight = 1920;

  float orthographicHeight() const { return height_; }
  void SetOrthographicHeight(float height) { height_ = height; }
  float depth() const { return depth_; }
  void SetDepth(float depth) { depth_ = depth; }
  float aspect() const { return kScreenWidth / kScreenHeight; }

  platform::Vector3 ScreenToWorldPoint(platform::Vector3 screen) const;
  platform::Vector3 WorldToScreenPoint(platform::Vector3 world) const;
  platform::Vector3 WorldToViewportPoint(platform::Vector3 world) const;

 private:
  float height_ = kScreenHeight;
  float depth_ = 0;
};

}  // namespace tilefall
