/*
 * Converts between screen pixels, viewport fractions and world units from the camera object's
 * position alone; rotation and scale play no part.
 */
#include "gameplay/play_camera.h"

#include "platform/game_object.h"

namespace tilefall {

platform::Vector3 PlayCamera::ScreenToWorldPoint(platform::Vector3 screen) const {
  const platform::Vector3 c = gameObject().position();
  // At the default height of 1920 the view is 1080 wide, so screen x 810 lies (0.75 - 0.5) * 1080
  // = 270 units right of the camera.
  return {c.x + (screen.x / kScreenWidth - 0.5f) * height_ * aspect(), c.y + (screen.y / kScreenHeight - 0.5f) * height_,
          c.z + screen.z};
}

platform::Vector3 PlayCamera::WorldToViewportPoint(platform::Vector3 world) const {
  const platform::Vector3 c = gameObject().position();
  return {(world.x - c.x) / (height_ * aspect()) + 0.5f, (world.y - c.y) / height_ + 0.5f, world.z - c.z};
}

platform::Vector3 PlayCamera::WorldToScreenPoint(platform::Vector3 world) const {
  const platform::Vector3 v = WorldToViewportPoint(world);
  return {v.x * kScreenWidth, v.y * kScreenHeight, v.z};
}

}  // namespace tilefall
