#pragma once
// Where a lane key plays on the running field: the middle of the lane on the
// touch line, in screen pixels. Fills KeyboardLanes' seam.
#include <optional>

#include "platform/math.h"

namespace tilefall {

// None while no run is laid out (no gameplay scene, or no camera yet).
std::optional<platform::Vector2> TouchLinePoint(int lane);

}  // namespace tilefall
