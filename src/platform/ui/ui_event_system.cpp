#include "platform/ui/ui_event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/ui_control.h"
#include "platform/ui/ui_scroll_list.h"

namespace tilefall::platform {
namespace {

constexpr int kMaxDepth = 64;  // deeper hierarchies compare as equal below this

// Ancestors from the root down to `object`; the count, or kMaxDepth when cut short.
int Chain(const GameObject* object, const GameObject* (&chain)[kMaxDepth]) {
  int count = 0;
  for (const GameObject* o = object; o; o = o->parent()) ++count;
  const int kept = std::min(count, kMaxDepth);
  int skip = count - kept;  // the deepest ones are dropped
  const GameObject* o = object;
  for (; skip > 0; --skip) o = o->parent();
  for (int i = kept - 1; i >= 0; --i, o = o->parent()) chain[i] = o;
  return kept;
}

template <typename List>
int IndexIn(const List& list, const GameObject* object) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == object) return static_cast<int>(i);
  return -1;
}

// True when `a` comes after `b` in depth-first hierarchy order, so is drawn later.
bool LaterInHierarchy(const GameObject* a, const GameObject* b) {
  const GameObject* chainA[kMaxDepth];
  const GameObject* chainB[kMaxDepth];
  const int lengthA = Chain(a, chainA);
  const int lengthB = Chain(b, chainB);
  int i = 0;
  while (i < lengthA && i < lengthB && chainA[i] == chainB[i]) ++i;
  if (i == lengthA || i == lengthB) return lengthA > lengthB;  // a descendant comes after its ancestor
  if (i == 0) {
    // Different roots: by their place in their scene, scenes in load order.
    const Scene* sceneA = chainA[0]->scene();
    const Scene* sceneB = chainB[0]->scene();
    if (sceneA != sceneB) {
      const auto scenes = Engine::Instance().LoadedScenes();
      return std::find(scenes.begin(), scenes.end(), sceneA) > std::find(scenes.begin(), scenes.end(), sceneB);
    }
    return sceneA && IndexIn(sceneA->roots(), chainA[0]) > IndexIn(sceneA->roots(), chainB[0]);
  }
  const auto& siblings = chainA[i - 1]->children();
  return IndexIn(siblings, chainA[i]) > IndexIn(siblings, chainB[i]);
}

bool Above(const UIControl* a, const UIControl* b) {
  if (a->hitDepth() != b->hitDepth()) return a->hitDepth() > b->hitDepth();
  return LaterInHierarchy(&a->gameObject(), &b->gameObject());
}

// A control inside a scroll list shows only within the list's rectangle.
bool InsideEnclosingLists(const UIControl* control, Vector2 world) {
  for (const GameObject* o = control->gameObject().parent(); o; o = o->parent())
    if (const auto* list = o->GetComponent<UIScrollList>(); list && list->isActiveAndEnabled() && !list->Contains(world))
      return false;
  return true;
}

UIScrollList* EnclosingList(UIControl* control) {
  for (GameObject* o = &control->gameObject(); o; o = o->parent())
    if (auto* list = o->GetComponent<UIScrollList>(); list && list->isActiveAndEnabled()) return list;
  return nullptr;
}

// A press seen through the plain view (no camera) never loses its view.
bool CameraAlive(const Camera* camera) {
  if (!camera) return true;
  const auto& cameras = Camera::allCameras();
  return std::find(cameras.begin(), cameras.end(), camera) != cameras.end();
}

// The renderer's plain view: the design screen centred on the world origin, one
// world unit to a design pixel.
Vector2 PlainViewWorld(Vector2 screen) {
  return {screen.x - Camera::screenWidth() / 2.0f, screen.y - Camera::screenHeight() / 2.0f};
}

Vector2 ToWorld(const Camera* camera, Vector2 screen) {
  if (!camera) return PlainViewWorld(screen);
  const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {world.x, world.y};
}

bool HasOwnCamera(const Scene* scene) {
  for (const Camera* camera : Camera::allCameras())
    if (camera->gameObject().scene() == scene) return true;
  return false;
}

// The topmost control of `scene` at a point of the plain view's world.
UIControl* TopmostInPlainScene(const Scene* scene, Vector2 world) {
  UIControl* best = nullptr;
  for (UIControl* control : UIControl::enabledControls()) {
    if (control->gameObject().scene() != scene || !control->Contains(world)) continue;
    if (!InsideEnclosingLists(control, world)) continue;
    if (!best || Above(control, best)) best = control;
  }
  return best;
}

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

template <typename T>
T* UIEventSystem::Held<T>::get() const {
  if (!control) return nullptr;
  const auto& controls = UIControl::enabledControls();
  if (std::find(controls.begin(), controls.end(), control) == controls.end()) return nullptr;
  return control->enableSerial() == serial ? control : nullptr;
}

UIEventSystem::UIEventSystem() {
  // The touch list hooks itself into the input stage when first used: make sure it
  // exists first, so this hook runs after it and sees the frame's touches.
  Input::touchCount();
  UIControl::enabledControls();  // the control list too, so the first tap creates nothing
  hook_ = Engine::Instance().AddHook(FrameStage::Input, [this] { Dispatch(); });
}

UIEventSystem::~UIEventSystem() { Engine::Instance().RemoveHook(hook_); }

UIControl* UIEventSystem::HitTest(Vector2 screen, const Camera** cameraOut, Vector2* worldOut) const {
  // What is drawn last is hit first. Scenes without a camera of their own (popups,
  // the persistent scene's overlays) are drawn after every camera through the
  // plain view, one scene after another in load order, the persistent one last.
  Engine& engine = Engine::Instance();
  const Vector2 plainWorld = PlainViewWorld(screen);
  auto plainHit = [&](const Scene* scene) -> UIControl* {
    if (!scene || HasOwnCamera(scene)) return nullptr;
    UIControl* best = TopmostInPlainScene(scene, plainWorld);
    if (best) {
      if (cameraOut) *cameraOut = nullptr;
      if (worldOut) *worldOut = plainWorld;
    }
    return best;
  };
  if (UIControl* hit = plainHit(engine.PersistentScene())) return hit;
  const auto& scenes = engine.loadedSceneList();
  for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
    if (UIControl* hit = plainHit(it->get())) return hit;

  const auto& cameras = Camera::allCameras();
  for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
    const Camera* camera = *it;
    const Vector2 world = ToWorld(camera, screen);
    UIControl* best = nullptr;
    for (UIControl* control : UIControl::enabledControls()) {
      if (!camera->DrawsLayer(control->gameObject().layer()) || !control->Contains(world)) continue;
      if (!HasOwnCamera(control->gameObject().scene())) continue;  // hit through the plain view above
      if (!InsideEnclosingLists(control, world)) continue;
      if (!best || Above(control, best)) best = control;
    }
    if (best) {
      if (cameraOut) *cameraOut = camera;
      if (worldOut) *worldOut = world;
      return best;
    }
  }
  return nullptr;
}

bool UIEventSystem::HoldsFinger(int fingerId) const {
  if (fingerId < 0) return false;
  for (const Press& press : presses_)
    if (press.fingerId == fingerId) return true;
  return false;
}

UIEventSystem::Press* UIEventSystem::FindPress(int fingerId) {
  for (Press& press : presses_)
    if (press.fingerId == fingerId) return &press;
  return nullptr;
}

void UIEventSystem::Dispatch() {
  const int count = Input::touchCount();
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::GetTouch(i);
    if (touch.phase == TouchPhase::Began) {
      Begin(touch);
    } else if (Press* press = FindPress(touch.fingerId)) {
      Follow(*press, touch);
    }
  }
  Wheel();
}

void UIEventSystem::Begin(const Touch& touch) {
  if (Press* stale = FindPress(touch.fingerId)) {  // went down again without a release
    if (UIControl* control = stale->control.get()) control->OnPointerCancel();
    if (UIScrollList* list = stale->list.get(); list && stale->dragging) list->EndDrag(false);
    *stale = Press{};
  }
  const Camera* camera = nullptr;
  Vector2 world{};
  UIControl* control = HitTest(touch.position, &camera, &world);
  if (!control) return;
  Press* press = FindPress(-1);
  if (!press) return;
  UIScrollList* list = EnclosingList(control);
  *press = Press{touch.fingerId, control, list && list->draggable() ? list : nullptr, camera, world, world, false};
  if (control->interactable()) control->OnPointerDown(world);
}

void UIEventSystem::Follow(Press& press, const Touch& touch) {
  UIControl* control = press.control.get();
  UIScrollList* list = press.list.get();
  const bool ended = touch.phase == TouchPhase::Ended;
  const bool cancelled = touch.phase == TouchPhase::Canceled || !CameraAlive(press.camera);
  if (cancelled) {
    if (control) control->OnPointerCancel();
    if (list && press.dragging) list->EndDrag(false);
    press = Press{};
    return;
  }
  const Vector2 world = ToWorld(press.camera, touch.position);
  if (!press.dragging && list && Length(world - press.startWorld) > kDragThreshold) {
    // The finger is sliding: the list takes it over from the control pressed.
    if (control && control != list) control->OnPointerCancel();
    press.control = {};
    control = nullptr;
    press.dragging = true;
    list->BeginDrag();
    press.lastWorld = press.startWorld;
  }
  if (press.dragging) {
    if (list) list->Drag(world - press.lastWorld);
    press.lastWorld = world;
    if (ended) {
      if (list) list->EndDrag(true);
      press = Press{};
    }
    return;
  }
  press.lastWorld = world;
  if (control && control->interactable()) {
    if (ended) control->OnPointerUp(world, control->Contains(world));
    else control->OnPointerMove(world, control->Contains(world));
  }
  if (ended) press = Press{};
}

void UIEventSystem::Wheel() {
  const Vector2 notches = Input::mouseScrollDelta();
  if (notches.x == 0 && notches.y == 0) return;
  UIControl* control = HitTest(Input::mouseScrollPosition());
  if (!control) return;
  if (UIScrollList* list = EnclosingList(control); list && list->draggable()) list->Scroll(notches);
}

}  // namespace tilefall::platform
