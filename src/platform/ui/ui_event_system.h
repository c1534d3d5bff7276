#pragma once
// Sends touches, clicks and wheel turns to UI controls. Once a frame, right after
// the touches are refreshed, each finger that goes down is given to the topmost
// enabled control under it, and that control alone hears the finger's moves and
// its release. Topmost follows the drawing order: first the scenes without a
// camera of their own, which the renderer draws over every camera through its
// plain view (the persistent scene, then the others from the last loaded); then
// the camera of highest depth that has a control there (the camera must draw the
// control's layer). Within one of these, the highest widget depth, then the later
// in hierarchy order. Inside a scroll list, only the part of an item within the
// list's rectangle can be hit.
//
// A finger that moves further than a small threshold on a control inside a
// scroll list becomes a drag of that list: the control's press is cancelled and
// the list follows the finger. The wheel scrolls the list under the pointer.
#include <cstdint>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/singleton.h"

namespace tilefall::platform {

class Camera;
class UIControl;
class UIScrollList;

class UIEventSystem : public Singleton<UIEventSystem> {
 public:
  // How far (world units) a finger travels before a press becomes a drag.
  static constexpr float kDragThreshold = 24;

  UIEventSystem();
  ~UIEventSystem();

  // The topmost control under a screen point, with the camera that sees it there
  // (nullptr for the plain view) and the point in that view's world; nullptr when
  // no control is under it.
  UIControl* HitTest(Vector2 screen, const Camera** camera = nullptr, Vector2* world = nullptr) const;

  // Whether a control took this finger when it went down: gameplay that reads
  // touches itself leaves such a finger to the UI.
  bool HoldsFinger(int fingerId) const;

 private:
  // A control as a press holds it: it may be disabled or destroyed meanwhile.
  template <typename T>
  struct Held {
    T* control = nullptr;
    uint64_t serial = 0;
    Held() = default;
    Held(T* c) : control(c), serial(c ? c->enableSerial() : 0) {}
    // The control while it is still the one enabled when the press began, else nullptr.
    T* get() const;
  };

  struct Press {
    int fingerId = -1;
    Held<UIControl> control;    // empty once the press ended or became a drag
    Held<UIScrollList> list;    // the list a drag of this finger would move
    const Camera* camera = nullptr;
    Vector2 startWorld{};
    Vector2 lastWorld{};
    bool dragging = false;
  };

  void Dispatch();
  void Begin(const Touch& touch);
  void Follow(Press& press, const Touch& touch);
  void Wheel();
  Press* FindPress(int fingerId);

  Engine::HookId hook_ = 0;
  Press presses_[Input::kMaxTouches];
};

}  // namespace tilefall::platform
