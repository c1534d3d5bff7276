#pragma once
// Lane keys that play as fingers do: pressing a lane's key puts a finger of its
// own down at that lane's point (the game's touch line), holding the key holds
// the finger there, releasing it lifts the finger. So a keyboard can tap short
// tiles and hold long ones through the same touches a screen gives.
#include <functional>
#include <optional>

#include "platform/math.h"
#include "platform/seams.h"

namespace tilefall::platform {

class KeyboardLanes {
 public:
  static constexpr int kLaneCount = 4;
  // Lane i is finger kFirstFingerId + i: clear of the window's fingers (0..9)
  // and of the player bot's.
  static constexpr int kFirstFingerId = 20;

  struct Seams {
    // Where a lane's key touches, in screen pixels (origin bottom-left); none
    // while nothing on the screen is played by lanes. Filled by the composition
    // root; empty: lane keys do nothing.
    std::function<std::optional<Vector2>(int lane)> lanePoint;
    TILEFALL_SEAMS(KeyboardLanes, lanePoint)
  };
  // Reset with the world like every other seam.
  static Seams& GetSeams();

  // Out-of-range lanes are ignored. A lane already held is not pressed again.
  static void Press(int lane);
  static void Release(int lane);
  static bool IsHeld(int lane);
  // Forgets the held keys without touching the input (the window lost focus and
  // every finger is cancelled there).
  static void Forget();
};

}  // namespace tilefall::platform
