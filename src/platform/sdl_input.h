#pragma once
// Turns SDL events into the game's input: finger events into touches in screen
// pixels of the design screen (origin at the bottom-left); Escape, Backspace and
// the Android back button into the back key; D, F, J, K (and 1 to 4) into the
// four lane keys (KeyboardLanes); arrows, Enter, Tab and the page keys into
// menu keys (NavigationKey). Losing window focus (or the window hidden: a
// browser tab left) pauses the application and regaining it resumes, unless Application::noFocusPause() is set. With
// SDL_HINT_MOUSE_TOUCH_EVENTS set the mouse arrives as finger events too, so
// mouse button events are left alone: a click counts once.
union SDL_Event;

namespace tilefall::platform {

struct DesignViewport;

class SdlInput {
 public:
  // Call before the video system starts so that the mouse acts as a finger.
  static void ConfigureHints();
  // Queues what `event` means for the game; false for events it does not handle.
  // `viewport` (may be null) is where the design screen sits in the window, bars
  // included; without one the whole window is the design screen.
  static bool HandleEvent(const SDL_Event& event, const DesignViewport* viewport);
};

}  // namespace tilefall::platform
