#pragma once
// Touches and the back key, as the game reads them each frame. The list of
// touches is refreshed once per frame in the engine's input stage from the
// events queued since the last refresh: by the window (SDL fingers, the mouse as
// finger 0) or injected by tests and the player bot.
//
// Each touch is listed from the frame it begins (Began) through the frames it
// moves or rests (Moved, Stationary) to the frame it ends (Ended or Canceled),
// then it is gone. Touches are listed in the order their fingers went down.
// A finger changes phase at most once a frame: a press and release queued
// together show up as Began in one frame and Ended in the next, so no tap is lost.
#include "platform/math.h"

namespace tilefall::platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Keys that move through menus on a desktop: arrows, Enter (Confirm), Tab (Next)
// and Shift+Tab (Previous), Page Up and Page Down.
enum class NavigationKey { Up, Down, Left, Right, Confirm, Next, Previous, PageUp, PageDown };

struct Touch {
  int fingerId = -1;
  Vector2 position{};       // screen pixels, origin at the bottom-left
  Vector2 deltaPosition{};  // movement since the last frame
  TouchPhase phase = TouchPhase::Canceled;
};

class Input {
 public:
  static constexpr int kMaxTouches = 10;

  static int touchCount();
  // The touch at `index` (0 .. touchCount() - 1); outside that range a logged error
  // and a touch of finger -1 in phase Canceled.
  static Touch GetTouch(int index);
  // Escape on a keyboard, the back button on Android.
  static bool backKeyPressedThisFrame();
  // A menu key went down since the last refresh (a held key's repeats count too,
  // so holding an arrow keeps moving).
  static bool navigationKeyPressedThisFrame(NavigationKey key);
  // Mouse wheel turns this frame (notches; y > 0 away from the user, x > 0 to the
  // right) and the screen point the pointer was at; zero when the wheel rested.
  static Vector2 mouseScrollDelta();
  static Vector2 mouseScrollPosition();
  // The back and menu keys of this frame are taken: for the rest of the frame they
  // read as not pressed (a full-screen overlay keeps them from the screens beneath).
  static void ConsumeKeys();

  // Queued for the next refresh, in the order given.
  static void InjectTouch(int fingerId, Vector2 position, TouchPhase phase);
  static void BeginTouch(int fingerId, Vector2 position) { InjectTouch(fingerId, position, TouchPhase::Began); }
  static void MoveTouch(int fingerId, Vector2 position) { InjectTouch(fingerId, position, TouchPhase::Moved); }
  static void EndTouch(int fingerId, Vector2 position) { InjectTouch(fingerId, position, TouchPhase::Ended); }
  static void CancelTouch(int fingerId, Vector2 position) { InjectTouch(fingerId, position, TouchPhase::Canceled); }
  // Press and release on the spot: Began next frame, Ended the frame after.
  static void Tap(int fingerId, Vector2 position);
  static void InjectBackKey();
  static void InjectNavigationKey(NavigationKey key);
  // Wheel turns add up until the next refresh.
  static void InjectScroll(Vector2 position, Vector2 delta);
  // Every finger that is down, or queued to go down, is cancelled (the window lost
  // focus, the application is paused).
  static void CancelAllTouches();
};

}  // namespace tilefall::platform
