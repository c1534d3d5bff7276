#pragma once
// The screen and popup stack. Every screen and popup is a scene built by name from
// the SceneRegistry and loaded additively, so several are loaded at once:
//
//   bottom  screen (the root) [pushed screens...] [popups...]  top
//
// Only the top screen is seen; screens under it are hidden (their root objects
// deactivated). Popups lie over the top screen, which stays seen beneath them.
// A persistent menu layer lives beside the stack and outlives screen changes.
//
// Requests (open, close) run at once, except while the manager is busy: while a
// close animation plays, or while it is notifying controllers (a controller that
// opens a popup from OnData or OnShown). Then they wait and run in order as soon
// as the manager is free, so the stack is never changed halfway through an
// operation. The back key is ignored while busy and while the loading overlay is
// visible.
//
// Controllers (ScreenController) are looked for on the scene's root objects; the
// first one found drives the scene. Each time a scene becomes the top one, the
// `onSceneFocused` listeners are told its name. A popup opened or closed sounds
// its cue (ui_sound.h); screens opening, pushed or revealed make no sound.
#include <any>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/callback_list.h"
#include "platform/screen_stack/loading_overlay.h"
#include "platform/screen_stack/screen_controller.h"
#include "platform/singleton.h"

namespace tilefall::platform {

class Scene;
class GameObject;

class ScreenStackManager : public SingletonMono<ScreenStackManager> {
 public:
  // Real seconds an animated close leaves the closing scene loaded (its hide clip).
  static constexpr double kCloseAnimationSeconds = 0.25;

  // Makes the named scene the new root screen: every popup and screen open now is
  // hidden and unloaded first. Unknown names are logged and change nothing.
  void OpenScreen(const std::string& name, std::any data = {});
  // Stacks a screen over the current one, which is hidden until this one closes;
  // popups open now are closed first.
  void PushScreen(const std::string& name, std::any data = {});
  // Stacks a popup over the top screen or popup.
  void OpenPopup(const std::string& name, std::any data = {});
  // Closes the top popup or pushed screen. Animated: the scene is hidden at once and
  // unloaded after kCloseAnimationSeconds; not animated: unloaded at once. The scene
  // below then gets OnShown and focus. The root screen is never closed.
  void CloseTop(bool animated = true);
  // Closes the controller's scene if it is still the top one when the request runs.
  void CloseScene(const ScreenController& controller, bool animated = true);

  // The device back key (Escape on the desktop): the top controller's OnKeyBack,
  // or an animated CloseTop when the top scene has no controller.
  void PressBackKey();

  // The stack as loaded now; a scene playing its close animation is still in it.
  ScreenController* Top() const;  // nullptr when empty or the top scene has no controller
  const std::string& TopSceneName() const;  // "" when empty
  bool IsOpen(const std::string& name) const;
  std::vector<std::string> StackNames() const;  // bottom to top
  size_t StackSize() const { return entries_.size(); }
  bool IsClosing() const { return closing_; }
  bool IsBusy() const { return closing_ || pumping_ || !pending_.empty(); }

  // The persistent menu layer: built once, shown at once. Loading it again does
  // nothing. Answers whether the named menu layer is loaded.
  bool LoadMenuLayer(const std::string& name);
  void SetMenuLayerVisible(bool visible);
  bool IsMenuLayerLoaded() const;
  bool IsMenuLayerVisible() const { return IsMenuLayerLoaded() && menuVisible_; }
  ScreenController* MenuLayer() const;  // nullptr when not loaded or without controller

  LoadingOverlay& loadingOverlay() { return loading_; }
  const LoadingOverlay& loadingOverlay() const { return loading_; }

  // Told the scene name each time a scene becomes the top one.
  CallbackList<const std::string&> onSceneFocused;

 protected:
  void Update() override;

 private:
  enum class RequestKind { Screen, PushScreen, Popup, Close };
  struct Request {
    RequestKind kind;
    std::string name;
    std::any data;
    bool animated = false;
    const ScreenController* target = nullptr;  // Close: only if this is still on top
  };
  struct Entry {
    std::string name;
    Scene* scene = nullptr;
    ScreenController* controller = nullptr;
    std::weak_ptr<GameObject> controllerObject;  // tells whether `controller` still lives
    bool popup = false;
    std::vector<std::weak_ptr<GameObject>> parkedRoots;  // roots deactivated while hidden
  };

  void Submit(Request request);
  void Pump();
  void Run(Request& request);
  void Open(Request& request);
  void Close(const Request& request);
  void FinishClose();
  void UnloadTop();
  void RevealTop();

  Entry MakeEntry(const std::string& name, Scene* scene, bool popup) const;
  static ScreenController* Controller(const Entry& entry);
  static void Park(Entry& entry);
  static void Unpark(Entry& entry);
  void DropLostScenes();
  template <typename Call>
  void Notify(const Entry& entry, const char* what, Call&& call);
  void ReportFocus(const Entry& entry);

  std::vector<Entry> entries_;  // bottom to top
  std::deque<Request> pending_;
  bool pumping_ = false;
  bool closing_ = false;  // the top entry plays its close animation
  const Scene* closingScene_ = nullptr;
  double closeEndsAt_ = 0;

  Entry menu_;
  bool menuVisible_ = false;

  LoadingOverlay loading_;
};

}  // namespace tilefall::platform
