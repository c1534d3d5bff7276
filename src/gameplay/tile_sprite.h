#pragma once
// What a tile needs of a sprite: a picture of a native size in world units, drawn
// at that size times its object's world scale, tinted by a colour. Tiles only
// stretch, tint, move and show or hide their sprites.
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

namespace tilefall {

class TileSprite : public platform::Component {
 public:
  TileSprite() = default;
  explicit TileSprite(platform::Vector2 size, platform::Color color = {}) : size_(size), color_(color) {}

  platform::Vector2 size() const { return size_; }
  void SetSize(platform::Vector2 size) { size_ = size; }
  platform::Color color() const { return color_; }
  void SetColor(platform::Color color) { color_ = color; }

  // The size as drawn now: native size times the object's world scale.
  platform::Vector2 drawnSize() const {
    const platform::Vector3 s = gameObject().lossyScale();
    return {size_.x * s.x, size_.y * s.y};
  }
  // World y of the drawn picture's lower edge (the picture is centred on its object).
  float worldBottom() const { return gameObject().position().y - drawnSize().y / 2; }

 private:
  platform::Vector2 size_{1, 1};
  platform::Color color_{};
};

}  // namespace tilefall
