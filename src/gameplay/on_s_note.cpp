/*
 * Keeps the touch state of a tile and calls the subclass hook after each change, so a hook finds
 * the new state in place.
 */
#include "gameplay/on_s_note.h"

namespace tilefall {

void OnSNote::Setup(float time, float duration, float unitsPerMs) {
  this->time = time;
  timeMs = 0;
  touched = false;
  this->duration = duration;
  touchId = -1;
  OnSetup(unitsPerMs);
}

void OnSNote::TouchDown(int touchId, platform::Vector2 position) {
  if (this->touchId >= 0) return;  // a second finger on a held tile changes nothing
  this->touchId = touchId;
  touched = true;
  OnTouchDown(position);
}

void OnSNote::TouchUp(int touchId) {
  if (touchId != this->touchId) return;
  this->touchId = -1;
  // The finger is already cleared, so Hold() is false inside the hook.
  OnTouchUp();
}

void OnSNote::UpdateActions(float deltaMs) {
  if (!NeedUpdate()) return;
  timeMs += deltaMs;
  OnTouchUpdate();
}

}  // namespace tilefall
