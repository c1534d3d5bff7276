/*
 * Turns lane key presses into touches queued on Input, remembering for each lane the point where
 * its finger went down. That stored point doubles as the held flag, so Release acts only after a
 * Press that found a point.
 */
#include "platform/keyboard_lanes.h"

#include <array>

#include "platform/input.h"
#include "platform/singleton.h"

namespace tilefall::platform {
namespace {

struct LaneKeys {
  KeyboardLanes::Seams seams;
  std::array<std::optional<Vector2>, KeyboardLanes::kLaneCount> held{};  // where each held key touched
};

LaneKeys& State() {
  static WorldScoped<LaneKeys> state;
  return state.get();
}

bool IsLane(int lane) { return lane >= 0 && lane < KeyboardLanes::kLaneCount; }

}  // namespace

KeyboardLanes::Seams& KeyboardLanes::GetSeams() { return State().seams; }

void KeyboardLanes::Press(int lane) {
  LaneKeys& state = State();
  if (!IsLane(lane) || state.held[lane] || !state.seams.lanePoint) return;
  const std::optional<Vector2> point = state.seams.lanePoint(lane);
  if (!point) return;
  state.held[lane] = point;
  Input::BeginTouch(kFirstFingerId + lane, *point);
}

void KeyboardLanes::Release(int lane) {
  LaneKeys& state = State();
  if (!IsLane(lane) || !state.held[lane]) return;
  // Lifts at the point stored by Press rather than asking lanePoint again, which may by now give
  // another point or none.
  Input::EndTouch(kFirstFingerId + lane, *state.held[lane]);
  state.held[lane].reset();
}

bool KeyboardLanes::IsHeld(int lane) { return IsLane(lane) && State().held[lane].has_value(); }

void KeyboardLanes::Forget() { State().held.fill(std::nullopt); }

}  // namespace tilefall::platform
