#pragma once
// The frame loop and the world it runs. One frame (`Step`) runs, in order:
//   1. input hooks            (touches, keys, window events)
//   2. Start/Update of every active, enabled component
//   3. routines started on scene objects
//   4. delayed named calls that are due
//   5. late work hooks        (message delivery and other deferred work), then
//      destroyed objects are let go
//   6. render hooks
//   7. routines waiting for the end of the frame
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/component.h"
#include "platform/engine_access.h"
#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace tilefall::platform {

enum class FrameStage { Input, LateWork, Render };
enum class LoadSceneMode { Single, Additive };

class Engine {
 public:
  static Engine& Instance();
  // Tears the whole world down: scenes, objects, routines, delayed calls, hooks and
  // every singleton; the next frame starts from zero on a fresh manual clock.
  static void ResetWorld();

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Clocks: tests use the manual clock (the default), the app the real one.
  void UseRealClock();
  void UseManualClock();
  bool UsesManualClock() const { return manualClock_ != nullptr; }

  // One frame. With the manual clock, `Step(dt)` first advances it by dt seconds.
  void Step();
  void Step(double dtSeconds);

  const FrameTime& Time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  const FrameTimeSmoother& smoother() const { return smoother_; }

  // Hooks for the stages the platform's services fill (input, late work, render).
  using HookId = uint64_t;
  HookId AddHook(FrameStage stage, std::function<void()> hook);
  void RemoveHook(HookId id);

  // Scenes and objects.
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  void UnloadScene(Scene* scene);
  Scene* FindScene(const std::string& name) const;
  Scene* ActiveScene() const { return activeScene_; }
  void SetActiveScene(Scene* scene) { activeScene_ = scene; }
  Scene* PersistentScene() const { return persistent_.get(); }
  std::vector<Scene*> LoadedScenes() const;
  // The same without a copy, in load order: the renderer walks it every frame.
  const std::vector<std::unique_ptr<Scene>>& loadedSceneList() const { return scenes_; }
  // New root object in the active scene (the scene being built, during a build).
  GameObject* CreateObject(const std::string& name);
  // Moves a root object into the scene that outlives scene changes.
  void DontDestroyOnLoad(GameObject* object);
  // Destruction: callbacks run now, the object is let go at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  GameObject* Find(const std::string& name) const;  // active object by name, any loaded scene

  // Routines on scene objects.
  RoutineRunner& Routines() { return routines_; }

  // Delayed named calls on scene objects (game time).
  void Invoke(GameObject* owner, const std::string& name, double delaySeconds, std::function<void()> call);
  void CancelInvoke(const GameObject* owner, const std::string& name);
  void CancelAllInvokes(const GameObject* owner);
  bool IsInvoking(const GameObject* owner, const std::string& name) const;

  // Application lifecycle.
  void SetApplicationPaused(bool paused);
  bool IsApplicationPaused() const { return paused_; }
  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  size_t LiveComponentCount() const;

 private:
  // The objects' side of the update list and of scene building (engine_access.h).
  friend void engine_access::RegisterComponent(Component* component);
  friend void engine_access::UnregisterComponent(Component* component);
  friend void engine_access::RefreshUpdating(Component* component);
  friend const Scene* engine_access::SceneBeingBuilt();

  void RunFrame(double realNow);
  void UpdateComponents();
  void RunDelayedCalls();
  void RunHooks(FrameStage stage);
  void ReleaseDestroyed();
  void RegisterComponent(Component* component);
  void UnregisterComponent(Component* component);
  void RefreshUpdating(Component* component);
  void EnterUpdateList(Component* component);
  void LeaveUpdateList(Component* component);
  void CompactLists();
  void Teardown();

  struct Hook {
    HookId id;
    FrameStage stage;
    std::function<void()> call;
  };
  struct DelayedCall {
    std::weak_ptr<GameObject> owner;
    const GameObject* ownerKey;
    std::string name;
    double due;
    uint64_t order;
    std::function<void()> call;
  };

  std::unique_ptr<Clock> clock_;
  ManualClock* manualClock_ = nullptr;
  double lastRealNow_ = 0;
  FrameTime time_;
  FrameTimeSmoother smoother_;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> persistent_;
  Scene* activeScene_ = nullptr;
  Scene* sceneBeingBuilt_ = nullptr;

  std::vector<Component*> liveList_;  // every live component; null slots are compacted
  bool liveListHasHoles_ = false;
  // The components to visit each frame, in registration order: those not yet
  // started and those that update. A component that leaves keeps its entry's
  // order with a null component until the list is compacted.
  struct UpdateEntry {
    uint64_t order;
    Component* component;
  };
  std::vector<UpdateEntry> updateList_;
  bool updateListHasHoles_ = false;
  uint64_t nextComponentOrder_ = 1;
  uint64_t updateListEdits_ = 0;  // counts entries and departures, so a walk sees its list change
  bool walkingUpdates_ = false;  // UpdateComponents is walking updateList_
  size_t walkIndex_ = 0;         // the entry being visited
  size_t walkEnd_ = 0;           // the walk stops here
  uint64_t walkOrderLimit_ = 0;  // components registered during the walk (this order or later) wait a frame
  std::vector<std::weak_ptr<GameObject>> pendingObjectRelease_;     // destroyed, still in the tree
  std::vector<std::shared_ptr<GameObject>> pendingRelease_;          // roots of unloaded scenes
  std::vector<std::pair<std::weak_ptr<GameObject>, Component*>> pendingComponentRelease_;
  std::vector<std::unique_ptr<Scene>> pendingScenes_;

  RoutineRunner routines_;
  std::vector<DelayedCall> delayedCalls_;
  std::vector<DelayedCall> dueCalls_;  // reused each frame
  uint64_t delayedOrder_ = 0;
  std::deque<Hook> hooks_;  // a deque: a hook may add hooks while it runs without moving itself
  std::deque<Hook> retiredHooks_;  // the list of a world reset by one of its hooks, let go next frame
  HookId nextHookId_ = 1;
  uint64_t worldResets_ = 0;
  HookId runningHook_ = 0;  // the hook being called, 0 between hooks
  bool runningHookRemoved_ = false;

  bool paused_ = false;
  bool quitRequested_ = false;
  bool tearingDown_ = false;
};

template <typename T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (Component* c : liveList_) {
    if (!c || c->IsDestroyed()) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* typed = dynamic_cast<T*>(c)) return typed;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> found;
  for (Component* c : liveList_) {
    if (!c || c->IsDestroyed()) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
  }
  return found;
}

}  // namespace tilefall::platform
