/*
 * Interpolates the three coordinates separately and writes the result as the object's local
 * position.
 */
#include "platform/ui/tween_position.h"

#include "platform/game_object.h"

namespace tilefall::platform {

void TweenPosition::OnSample(double t) {
  gameObject().SetLocalPosition(
      {LerpExact(from.x, to.x, t), LerpExact(from.y, to.y, t), LerpExact(from.z, to.z, t)});
}

}  // namespace tilefall::platform
