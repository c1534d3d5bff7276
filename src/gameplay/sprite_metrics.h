#pragma once
// Sizes of a sprite as drawn: its size times its object's world scale.
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall {

inline platform::Vector2 DrawnSize(const platform::UISprite& sprite) {
  const platform::Vector3 s = sprite.gameObject().lossyScale();
  return {sprite.width() * s.x, sprite.height() * s.y};
}

// World y of the drawn picture's lower edge (a sprite is centred on its object).
inline float DrawnBottom(const platform::UISprite& sprite) {
  return sprite.gameObject().position().y - DrawnSize(sprite).y / 2;
}

}  // namespace tilefall
