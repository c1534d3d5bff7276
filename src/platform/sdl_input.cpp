#include "platform/sdl_input.h"

#include <SDL.h>

#include <optional>

#include "platform/application.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/keyboard_lanes.h"
#include "platform/render/design_viewport.h"
#include "platform/singleton.h"

namespace tilefall::platform {
namespace {

// SDL names fingers by (device, finger) pairs of 64-bit numbers; the game wants
// small ids that are reused once free, the first finger down being 0 (the mouse
// alone is therefore always finger 0).
struct FingerMap : Singleton<FingerMap> {
  struct Slot {
    bool used = false;
    SDL_TouchID device = 0;
    SDL_FingerID finger = 0;
  };
  Slot slots[Input::kMaxTouches];

  // The used flag is tested too, because a freed slot keeps its old device and finger numbers.
  int Find(SDL_TouchID device, SDL_FingerID finger) const {
    for (int i = 0; i < Input::kMaxTouches; ++i)
      if (slots[i].used && slots[i].device == device && slots[i].finger == finger) return i;
    return -1;
  }
  // A finger already known keeps its id; otherwise the lowest free slot is taken. With 0 and 1
  // down and 0 lifted, the next finger gets 0. When all slots are taken the answer is -1 and the
  // caller drops the touch.
  int Claim(SDL_TouchID device, SDL_FingerID finger) {
    if (int id = Find(device, finger); id >= 0) return id;
    for (int i = 0; i < Input::kMaxTouches; ++i) {
      if (!slots[i].used) {
        slots[i] = {true, device, finger};
        return i;
      }
    }
    return -1;
  }
  void ReleaseAll() {
    for (auto& s : slots) s.used = false;
  }
};

// SDL gives finger positions as fractions of the window, top-left origin; the
// viewport's output covers the same window in pixels.
Vector2 ToScreen(float fx, float fy, const DesignViewport* viewport) {
  if (viewport && !viewport->empty())
    return viewport->OutputToDesign({fx * viewport->outputWidth, fy * viewport->outputHeight});
  const float width = static_cast<float>(Camera::screenWidth());
  const float height = static_cast<float>(Camera::screenHeight());
  // SDL counts y from the top, the game from the bottom: on a screen 600 high, fy 0.25 becomes 600
  // - 150 = 450.
  return {fx * width, height - fy * height};
}

// The lane a key plays, or -1.
int LaneOfKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_d: case SDLK_1: case SDLK_KP_1: return 0;
    case SDLK_f: case SDLK_2: case SDLK_KP_2: return 1;
    case SDLK_j: case SDLK_3: case SDLK_KP_3: return 2;
    case SDLK_k: case SDLK_4: case SDLK_KP_4: return 3;
    default: return -1;
  }
}

// The menu key a key press means, if any.
std::optional<NavigationKey> NavigationKeyOf(const SDL_Keysym& key) {
  switch (key.sym) {
    case SDLK_UP: return NavigationKey::Up;
    case SDLK_DOWN: return NavigationKey::Down;
    case SDLK_LEFT: return NavigationKey::Left;
    case SDLK_RIGHT: return NavigationKey::Right;
    case SDLK_RETURN: case SDLK_KP_ENTER: return NavigationKey::Confirm;
    // Shift turns Tab round, so one key steps both ways.
    case SDLK_TAB: return (key.mod & KMOD_SHIFT) ? NavigationKey::Previous : NavigationKey::Next;
    case SDLK_PAGEUP: return NavigationKey::PageUp;
    case SDLK_PAGEDOWN: return NavigationKey::PageDown;
    default: return std::nullopt;
  }
}

bool IsBackKey(SDL_Keycode key) { return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK; }

}  // namespace

// Has SDL send finger events for the mouse as well, which is why HandleEvent has no mouse button
// cases.
void SdlInput::ConfigureHints() { SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1"); }

bool SdlInput::HandleEvent(const SDL_Event& event, const DesignViewport* viewport) {
  FingerMap& fingers = FingerMap::Instance();
  switch (event.type) {
    case SDL_FINGERDOWN: {
      const int id = fingers.Claim(event.tfinger.touchId, event.tfinger.fingerId);
      if (id >= 0) Input::BeginTouch(id, ToScreen(event.tfinger.x, event.tfinger.y, viewport));
      return true;
    }
    case SDL_FINGERMOTION: {
      const int id = fingers.Find(event.tfinger.touchId, event.tfinger.fingerId);
      if (id >= 0) Input::MoveTouch(id, ToScreen(event.tfinger.x, event.tfinger.y, viewport));
      return true;
    }
    case SDL_FINGERUP: {
      const int id = fingers.Find(event.tfinger.touchId, event.tfinger.fingerId);
      if (id >= 0) {
        fingers.slots[id].used = false;
        Input::EndTouch(id, ToScreen(event.tfinger.x, event.tfinger.y, viewport));
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      SDL_Window* window = SDL_GetWindowFromID(event.wheel.windowID);
      int windowW = 0, windowH = 0, mouseX = 0, mouseY = 0;
      if (window) SDL_GetWindowSize(window, &windowW, &windowH);
      SDL_GetMouseState(&mouseX, &mouseY);
      const float fx = windowW > 0 ? static_cast<float>(mouseX) / static_cast<float>(windowW) : 0.5f;
      const float fy = windowH > 0 ? static_cast<float>(mouseY) / static_cast<float>(windowH) : 0.5f;
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::InjectScroll(ToScreen(fx, fy, viewport), {event.wheel.preciseX * flip, event.wheel.preciseY * flip});
      return true;
    }
    case SDL_KEYDOWN: {
      // Menu keys repeat while held, so a held arrow keeps scrolling.
      if (const auto navigation = NavigationKeyOf(event.key.keysym)) {
        Input::InjectNavigationKey(*navigation);
        return true;
      }
      // A held key repeats: not another press.
      if (event.key.repeat != 0) return false;
      const SDL_Keycode key = event.key.keysym.sym;
      if (IsBackKey(key)) {
        Input::InjectBackKey();
        return true;
      }
      const int lane = LaneOfKey(key);
      if (lane < 0) return false;
      KeyboardLanes::Press(lane);
      return true;
    }
    case SDL_KEYUP: {
      const int lane = LaneOfKey(event.key.keysym.sym);
      if (lane < 0) return false;
      KeyboardLanes::Release(lane);
      return true;
    }
    case SDL_WINDOWEVENT: {
      const auto what = event.window.event;
      // A window hidden (a browser tab left, a phone locked) is a window that lost
      // its focus, and shown again one that regained it: a page is often hidden
      // without losing focus first.
      const bool lost = what == SDL_WINDOWEVENT_FOCUS_LOST || what == SDL_WINDOWEVENT_HIDDEN;
      const bool gained = what == SDL_WINDOWEVENT_FOCUS_GAINED || what == SDL_WINDOWEVENT_SHOWN;
      // A finger lifted or a key let go while the window is not listening would never end.
      if (lost || what == SDL_WINDOWEVENT_MINIMIZED) {
        fingers.ReleaseAll();
        KeyboardLanes::Forget();
        Input::CancelAllTouches();
      }
      Engine& engine = Engine::Instance();
      if (lost && !Application::noFocusPause() && !engine.IsApplicationPaused()) engine.SetApplicationPaused(true);
      if (gained && !Application::noFocusPause() && engine.IsApplicationPaused())
        engine.SetApplicationPaused(false);
      return false;
    }
    default:
      return false;
  }
}

}  // namespace tilefall::platform
