// The screen and popup stack (screen_stack_manager.h). Sections:
//   Requests     open and close requests, queued while the manager is busy
//   Operations   opening, closing and revealing scenes
//   Menu layer   the persistent layer beside the stack
//   Queries      what is open and on top
//   Helpers      entries, controllers, hiding roots, notifying controllers
#include "platform/screen_stack/screen_stack_manager.h"

#include "platform/input.h"

#include <algorithm>
#include <exception>

#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/ui/ui_sound.h"

namespace tilefall::platform {
namespace {

// Real time, the clock for both the loading overlay and the end of a close animation.
double Now() { return Engine::Instance().Time().realtimeSinceStartup; }

// Compares addresses and never dereferences `scene`, so it can be asked about a pointer whose
// scene is already gone. Null counts as not loaded.
bool IsLoaded(const Scene* scene) {
  if (!scene) return false;
  for (Scene* s : Engine::Instance().LoadedScenes())
    if (s == scene) return true;
  return false;
}

bool CheckRegistered(const std::string& name) {
  if (SceneRegistry::Instance().Has(name)) return true;
  Debug::LogError("Scene not found: " + name);
  return false;
}

}  // namespace

// --- Requests ---

void ScreenStackManager::OpenScreen(const std::string& name, std::any data) {
  if (CheckRegistered(name)) Submit(Request{RequestKind::Screen, name, std::move(data)});
}

void ScreenStackManager::PushScreen(const std::string& name, std::any data) {
  if (CheckRegistered(name)) Submit(Request{RequestKind::PushScreen, name, std::move(data)});
}

void ScreenStackManager::OpenPopup(const std::string& name, std::any data) {
  if (CheckRegistered(name)) Submit(Request{RequestKind::Popup, name, std::move(data)});
}

void ScreenStackManager::CloseTop(bool animated) { Submit(Request{RequestKind::Close, {}, {}, animated}); }

// The request keeps only the controller's address, which Close compares and never dereferences, so
// the controller may die while the request waits.
void ScreenStackManager::CloseScene(const ScreenController& controller, bool animated) {
  Submit(Request{RequestKind::Close, {}, {}, animated, &controller});
}

// The controller is notified outside Pump, so a close asked for in OnKeyBack runs within that call
// and can remove the very entry being notified.
void ScreenStackManager::PressBackKey() {
  if (loading_.IsVisible() || IsBusy() || entries_.empty()) return;
  if (Controller(entries_.back())) {
    Notify(entries_.back(), "OnKeyBack", [](ScreenController& c) { c.OnKeyBack(); });
  } else {
    CloseTop(true);
  }
}

void ScreenStackManager::Submit(Request request) {
  pending_.push_back(std::move(request));
  Pump();
}

// Runs waiting requests in order until one starts a close animation. Requests
// made meanwhile (from controller notifications) join the queue.
void ScreenStackManager::Pump() {
  // A request made from a controller callback arrives here nested. Returning leaves it queued for
  // the outer loop, which takes it once the current operation is complete.
  if (pumping_) return;
  pumping_ = true;
  for (;;) {
    if (closing_) {
      // A close begun at 10.0 s ends at 10.25: a call at 10.1 stops here and leaves the queue
      // waiting, one at 10.3 finishes the close and goes on to the waiting requests.
      if (Now() < closeEndsAt_) break;
      FinishClose();
      continue;
    }
    if (pending_.empty()) break;
    Request request = std::move(pending_.front());
    pending_.pop_front();
    Run(request);
  }
  pumping_ = false;
}

void ScreenStackManager::Update() {
  loading_.Tick(Now());
  // Without a close in progress the queue is already drained, so nothing else needs pumping each
  // frame. Doing this before the back key lets a close that ends in this frame free the manager
  // for that key press.
  if (closing_) Pump();
  // The device back key (Escape on the desktop) reaches the top scene.
  if (Input::backKeyPressedThisFrame()) PressBackKey();
}

void ScreenStackManager::Run(Request& request) {
  DropLostScenes();
  if (request.kind == RequestKind::Close) {
    Close(request);
  } else {
    Open(request);
  }
}

// --- Operations ---

void ScreenStackManager::Open(Request& request) {
  if (!CheckRegistered(request.name)) return;  // unregistered since it was asked for
  const bool popup = request.kind == RequestKind::Popup;
  if (request.kind == RequestKind::Screen) {
    // Goes from top to bottom, and each controller hears OnHidden while its scene is still in the
    // stack.
    while (!entries_.empty()) {
      Notify(entries_.back(), "OnHidden", [](ScreenController& c) { c.OnHidden(); });
      UnloadTop();
    }
  } else if (request.kind == RequestKind::PushScreen) {
    // Popups go first so that the screen beneath them is the one parked: pushing B on [A, P1, P2]
    // unloads P2, then P1, parks A and leaves [A, B].
    while (!entries_.empty() && entries_.back().popup) {
      Notify(entries_.back(), "OnHidden", [](ScreenController& c) { c.OnHidden(); });
      UnloadTop();
    }
    if (!entries_.empty()) {
      Notify(entries_.back(), "OnHidden", [](ScreenController& c) { c.OnHidden(); });
      Park(entries_.back());
    }
  }

  Scene* scene = Engine::Instance().LoadScene(request.name, LoadSceneMode::Additive);
  if (!scene) return;  // the engine has logged why
  if (popup) UISound::Play(UISoundCue::PopupOpen);
  entries_.push_back(MakeEntry(request.name, scene, popup));
  // Requests made from OnData or OnShown only join the queue here, so the index keeps naming the
  // new entry through all three calls.
  const size_t index = entries_.size() - 1;
  Notify(entries_[index], "OnData", [&](ScreenController& c) { c.OnData(request.data); });
  Notify(entries_[index], "OnShown", [](ScreenController& c) { c.OnShown(); });
  ReportFocus(entries_[index]);
}

void ScreenStackManager::Close(const Request& request) {
  if (entries_.empty()) {
    Debug::LogWarning("Nothing to close: no screen or popup is open");
    return;
  }
  Entry& top = entries_.back();
  if (request.target && Controller(top) != request.target) return;  // no longer on top
  // Only a screen alone on the stack is refused: [A] stays, while [A, B] loses B, and a popup
  // closes even when nothing lies beneath it.
  if (!top.popup && entries_.size() == 1) {
    Debug::Log("\"" + top.name + "\" is the root screen: it stays open");
    return;
  }
  if (top.popup) UISound::Play(UISoundCue::PopupClose);
  Notify(top, "OnHidden", [](ScreenController& c) { c.OnHidden(); });
  if (request.animated) {
    // The entry stays on the stack until FinishClose; the scene below gets OnShown and focus only
    // then.
    closing_ = true;
    closingScene_ = top.scene;
    closeEndsAt_ = Now() + kCloseAnimationSeconds;
    return;
  }
  UnloadTop();
  RevealTop();
}

void ScreenStackManager::FinishClose() {
  // Must be cleared here, or Pump, with the end time already past, would keep finishing the same
  // close forever.
  closing_ = false;
  DropLostScenes();  // the closing scene may have been unloaded already
  // If the closing scene was already dropped, the top is now the scene beneath it, which must stay
  // loaded.
  if (!entries_.empty() && entries_.back().scene == closingScene_) UnloadTop();
  closingScene_ = nullptr;
  RevealTop();
}

// Needs a non-empty stack. The entry is popped before the engine unloads the scene, so references
// to it are dead afterwards.
void ScreenStackManager::UnloadTop() {
  Scene* scene = entries_.back().scene;
  entries_.pop_back();
  if (IsLoaded(scene)) Engine::Instance().UnloadScene(scene);
}

void ScreenStackManager::RevealTop() {
  if (entries_.empty()) return;
  // Roots are reactivated before OnShown. When a popup closes, the scene below was not parked and
  // this changes nothing.
  Unpark(entries_.back());
  Notify(entries_.back(), "OnShown", [](ScreenController& c) { c.OnShown(); });
  ReportFocus(entries_.back());
}

// --- Menu layer ---

bool ScreenStackManager::LoadMenuLayer(const std::string& name) {
  if (IsMenuLayerLoaded()) {
    if (menu_.name == name) return true;
    Debug::LogWarning("Menu layer \"" + menu_.name + "\" is already loaded; \"" + name + "\" is not loaded");
    return false;
  }
  if (!CheckRegistered(name)) return false;
  Scene* scene = Engine::Instance().LoadScene(name, LoadSceneMode::Additive);
  if (!scene) return false;
  menu_ = MakeEntry(name, scene, false);
  menuVisible_ = true;
  Notify(menu_, "OnShown", [](ScreenController& c) { c.OnShown(); });
  return true;
}

void ScreenStackManager::SetMenuLayerVisible(bool visible) {
  if (!IsMenuLayerLoaded()) {
    Debug::LogWarning("No menu layer is loaded");
    return;
  }
  if (menuVisible_ == visible) return;
  menuVisible_ = visible;
  // The two branches mirror each other so that both OnShown and OnHidden run while the layer's
  // roots are active.
  if (visible) {
    Unpark(menu_);
    Notify(menu_, "OnShown", [](ScreenController& c) { c.OnShown(); });
  } else {
    Notify(menu_, "OnHidden", [](ScreenController& c) { c.OnHidden(); });
    Park(menu_);
  }
}

bool ScreenStackManager::IsMenuLayerLoaded() const { return IsLoaded(menu_.scene); }

ScreenController* ScreenStackManager::MenuLayer() const {
  return IsMenuLayerLoaded() ? Controller(menu_) : nullptr;
}

// --- Queries ---

ScreenController* ScreenStackManager::Top() const {
  return entries_.empty() ? nullptr : Controller(entries_.back());
}

const std::string& ScreenStackManager::TopSceneName() const {
  // Gives the empty case something to refer to. Otherwise the reference points into the top entry
  // and holds only until the stack changes.
  static const std::string kNone;
  return entries_.empty() ? kNone : entries_.back().name;
}

bool ScreenStackManager::IsOpen(const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

std::vector<std::string> ScreenStackManager::StackNames() const {
  std::vector<std::string> names;
  for (const auto& e : entries_) names.push_back(e.name);
  return names;
}

// --- Helpers ---

ScreenStackManager::Entry ScreenStackManager::MakeEntry(const std::string& name, Scene* scene, bool popup) const {
  Entry entry;
  entry.name = name;
  entry.scene = scene;
  entry.popup = popup;
  // Looks at the roots in order, not at their children, and stops at the first controller. The
  // name and popup flag are set here, ahead of its first notification.
  for (const auto& root : scene->roots()) {
    if (auto* controller = root->GetComponent<ScreenController>()) {
      controller->sceneName_ = name;
      controller->isPopup_ = popup;
      entry.controller = controller;
      entry.controllerObject = root;
      break;
    }
  }
  return entry;
}

// The controller only while its object and the component itself still live.
ScreenController* ScreenStackManager::Controller(const Entry& entry) {
  auto object = entry.controllerObject.lock();
  if (!object || object->IsDestroyed()) return nullptr;
  // The stored pointer is only compared until a live component matches it, since the component may
  // have been removed from an object that still exists.
  for (const auto& c : object->components())
    if (c.get() == entry.controller) return c->IsDestroyed() ? nullptr : entry.controller;
  return nullptr;
}

void ScreenStackManager::Park(Entry& entry) {
  if (!IsLoaded(entry.scene)) return;
  const auto roots = entry.scene->roots();  // deactivation callbacks may add roots
  for (const auto& root : roots) {
    // Roots already inactive are not recorded, so Unpark leaves them off: with three roots and one
    // inactive, two are parked and the same two come back.
    if (root->IsDestroyed() || !root->activeSelf()) continue;
    entry.parkedRoots.push_back(root);
    root->SetActive(false);
  }
}

void ScreenStackManager::Unpark(Entry& entry) {
  // The list is taken out first because code run by SetActive could hide the menu layer again, and
  // Park would then append to the list being walked.
  auto parked = std::move(entry.parkedRoots);
  entry.parkedRoots.clear();
  for (const auto& weak : parked)
    if (auto root = weak.lock(); root && !root->IsDestroyed()) root->SetActive(true);
}

// Drops entries whose scene was unloaded behind the manager's back.
void ScreenStackManager::DropLostScenes() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !IsLoaded(e.scene); }),
                 entries_.end());
}

// Does nothing without a live controller. Exceptions end here: one escaping through Pump would
// leave `pumping_` set, and every later request would wait forever.
template <typename Call>
void ScreenStackManager::Notify(const Entry& entry, const char* what, Call&& call) {
  ScreenController* controller = Controller(entry);
  if (!controller) return;
  const std::string name = entry.name;  // the call may change the stack (back key)
  try {
    call(*controller);
  } catch (const std::exception& e) {
    Debug::LogError("Scene \"" + name + "\": " + what + " failed: " + e.what());
  } catch (...) {
    Debug::LogError("Scene \"" + name + "\": " + what + " failed");
  }
}

// A popup leaves the active scene as it was but is still announced to the listeners. Their
// exceptions are caught for the same reason as in Notify.
void ScreenStackManager::ReportFocus(const Entry& entry) {
  if (!entry.popup) Engine::Instance().SetActiveScene(entry.scene);  // runtime objects land in the screen
  try {
    onSceneFocused.Invoke(entry.name);
  } catch (const std::exception& e) {
    Debug::LogError("Scene focus listener failed on \"" + entry.name + "\": " + e.what());
  } catch (...) {
    Debug::LogError("Scene focus listener failed on \"" + entry.name + "\"");
  }
}

}  // namespace tilefall::platform
