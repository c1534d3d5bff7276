// The frame loop and the world it runs (engine.h). Sections:
//   World and clocks         the instance, world reset, real and manual clocks
//   One frame                the frame's stages, hooks, the update list
//   Scenes and objects       loading and unloading scenes, finding, creating and destroying objects
//   Delayed calls            named calls on objects, run in the order they fall due
//   Application lifecycle    pause and resume, teardown
//   Access for the engine's parts   engine_access.h, for components, objects and frame time
#include "platform/engine.h"

#include <algorithm>
#include <exception>

#include "platform/debug.h"
#include "platform/screen_changes.h"
#include "platform/singleton_registry.h"

namespace tilefall::platform {
namespace {

Engine* g_engine = nullptr;  // never deleted: outlives every static that may still call it

template <typename F>
void Guarded(const char* what, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " failed");
  }
}

constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
constexpr const char* kDefaultSceneName = "Untitled";

}  // namespace

// --- World and clocks ---

Engine& Engine::Instance() {
  if (!g_engine) g_engine = new Engine();
  return *g_engine;
}

void Engine::ResetWorld() {
  Engine& engine = Instance();
  engine.Teardown();
}

Engine::Engine() {
  UseManualClock();
  persistent_ = std::make_unique<Scene>(kPersistentSceneName);
}

Engine::~Engine() { Teardown(); }

void Engine::UseRealClock() {
  clock_ = std::make_unique<RealClock>();
  manualClock_ = nullptr;
  lastRealNow_ = clock_->NowSeconds() - time_.realtimeSinceStartup;
}

void Engine::UseManualClock() {
  auto manual = std::make_unique<ManualClock>();
  manual->Advance(time_.realtimeSinceStartup);
  manualClock_ = manual.get();
  clock_ = std::move(manual);
  lastRealNow_ = time_.realtimeSinceStartup;
}

// --- One frame ---

void Engine::Step() { RunFrame(clock_->NowSeconds()); }

void Engine::Step(double dtSeconds) {
  if (manualClock_) manualClock_->Advance(std::max(0.0, dtSeconds));
  RunFrame(clock_->NowSeconds());
}

void Engine::RunFrame(double realNow) {
  const float realDelta = static_cast<float>(std::max(0.0, realNow - lastRealNow_));
  lastRealNow_ = realNow;
  time_.frameCount += 1;
  time_.unscaledDeltaTime = realDelta;
  time_.deltaTime = realDelta * time_.timeScale;
  time_.smoothDeltaTime = smoother_.Next(realDelta);
  time_.time += time_.deltaTime;
  time_.unscaledTime += realDelta;
  time_.realtimeSinceStartup = realNow;
  if (!retiredHooks_.empty()) retiredHooks_.clear();

  RunHooks(FrameStage::Input);
  UpdateComponents();
  routines_.Tick();
  RunDelayedCalls();
  RunHooks(FrameStage::LateWork);
  ReleaseDestroyed();
  RunHooks(FrameStage::Render);
  routines_.TickEndOfFrame();
}

Engine::HookId Engine::AddHook(FrameStage stage, std::function<void()> hook) {
  const HookId id = nextHookId_++;
  hooks_.push_back(Hook{id, stage, std::move(hook)});
  return id;
}

void Engine::RemoveHook(HookId id) {
  for (auto& h : hooks_) {
    if (h.id != id) continue;
    // A hook removing itself while it runs is dropped once it returns.
    if (id == runningHook_) runningHookRemoved_ = true;
    else h.call = nullptr;
  }
}

void Engine::RunHooks(FrameStage stage) {
  bool holes = false;
  const uint64_t world = worldResets_;
  for (size_t i = 0; i < hooks_.size(); ++i) {
    Hook& hook = hooks_[i];  // a deque: hooks added meanwhile leave this one in place
    if (hook.stage != stage) continue;
    if (!hook.call) {
      holes = true;
      continue;
    }
    runningHook_ = hook.id;
    runningHookRemoved_ = false;
    Guarded("A frame hook", [&] { hook.call(); });
    runningHook_ = 0;
    if (worldResets_ != world) return;  // the hook reset the world (its old list is kept aside until the next frame)
    if (runningHookRemoved_) {
      hook.call = nullptr;
      holes = true;
    }
  }
  if (holes) {
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.call; }), hooks_.end());
  }
}

void Engine::RegisterComponent(Component* component) {
  component->liveSlot_ = static_cast<uint32_t>(liveList_.size());
  liveList_.push_back(component);
  // The update list never holds more than the live list: sized with it here, it
  // does not grow when components are enabled during play.
  if (updateList_.capacity() < liveList_.capacity()) updateList_.reserve(liveList_.capacity());
  component->order_ = nextComponentOrder_++;
  RefreshUpdating(component);
}

void Engine::UnregisterComponent(Component* component) {
  const size_t slot = component->liveSlot_;
  if (slot < liveList_.size() && liveList_[slot] == component) {
    liveList_[slot] = nullptr;
    liveListHasHoles_ = true;
  }
  if (component->inUpdateList_) LeaveUpdateList(component);
}

void Engine::RefreshUpdating(Component* c) {
  // Visited each frame: enabled, and either not yet started or updating.
  const bool wanted =
      c->enableNotified_ && !c->destroyed_ && (!c->started_ || (c->updates_ && !c->updatesSuspended_));
  if (wanted == c->inUpdateList_) return;
  if (wanted) EnterUpdateList(c);
  else LeaveUpdateList(c);
}

void Engine::EnterUpdateList(Component* c) {
  c->inUpdateList_ = true;
  ++updateListEdits_;
  auto at = std::lower_bound(updateList_.begin(), updateList_.end(), c->order_,
                             [](const UpdateEntry& e, uint64_t order) { return e.order < order; });
  if (at != updateList_.end() && at->order == c->order_) {
    at->component = c;  // back into the place it left
    return;
  }
  const size_t pos = static_cast<size_t>(at - updateList_.begin());
  updateList_.insert(at, UpdateEntry{c->order_, c});
  // A walk in progress keeps its place, and visits a component that was already
  // there when the frame began if its turn is still to come.
  if (!walkingUpdates_) return;
  if (pos <= walkIndex_) {
    ++walkIndex_;
    ++walkEnd_;
  } else if (c->order_ < walkOrderLimit_) {
    ++walkEnd_;
  }
}

void Engine::LeaveUpdateList(Component* c) {
  c->inUpdateList_ = false;
  ++updateListEdits_;
  auto at = std::lower_bound(updateList_.begin(), updateList_.end(), c->order_,
                             [](const UpdateEntry& e, uint64_t order) { return e.order < order; });
  if (at != updateList_.end() && at->component == c) {
    at->component = nullptr;
    updateListHasHoles_ = true;
  }
}

void Engine::UpdateComponents() {
  // Only components that are enabled and still to start or updating are on the
  // list; components added now start next frame. The walk keeps its place in
  // locals and reloads it only when a call changed the list.
  walkingUpdates_ = true;
  walkOrderLimit_ = nextComponentOrder_;
  size_t end = walkEnd_ = updateList_.size();
  UpdateEntry* entries = updateList_.data();
  for (size_t i = 0; i < end; ++i) {
    Component* c = entries[i].component;
    if (!c || !c->enableNotified_) continue;
    walkIndex_ = i;
    const uint64_t edits = updateListEdits_;
    if (!c->started_) [[unlikely]] {
      c->started_ = true;
      Guarded("Start", [&] { c->Start(); });
      if (updateListEdits_ != edits) {
        i = walkIndex_;
        end = walkEnd_;
        entries = updateList_.data();
        if (entries[i].component != c || !c->enableNotified_) continue;
      }
      if (c->updatesSuspended_) {
        LeaveUpdateList(c);  // started, and not to be updated for now
        continue;
      }
    }
    Guarded("Update", [&] { c->Update(); });
    if (updateListEdits_ != edits) [[unlikely]] {
      // The update changed the list: find this walk's place again.
      i = walkIndex_;
      end = walkEnd_;
      entries = updateList_.data();
      continue;  // the component's own entry, if any, was already settled by the change
    }
    // The empty Update ran: a component that never updates.
    if (!c->updates_) [[unlikely]] {
      c->inUpdateList_ = false;
      entries[i].component = nullptr;
      updateListHasHoles_ = true;
    }
  }
  walkingUpdates_ = false;
  CompactLists();
}

void Engine::CompactLists() {
  if (updateListHasHoles_) {
    updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(),
                                     [](const UpdateEntry& e) { return e.component == nullptr; }),
                      updateList_.end());
    updateListHasHoles_ = false;
  }
  if (liveListHasHoles_) {
    size_t kept = 0;
    for (size_t i = 0; i < liveList_.size(); ++i) {
      if (Component* c = liveList_[i]) {
        c->liveSlot_ = static_cast<uint32_t>(kept);
        liveList_[kept++] = c;
      }
    }
    liveList_.resize(kept);
    liveListHasHoles_ = false;
  }
}

size_t Engine::LiveComponentCount() const {
  return std::count_if(liveList_.begin(), liveList_.end(), [](const Component* c) { return c != nullptr; });
}

// --- Scenes and objects ---

Scene* Engine::LoadScene(const std::string& name, LoadSceneMode mode) {
  const SceneBuilder* builder = SceneRegistry::Instance().Find(name);
  if (!builder) {
    Debug::LogError("Scene '" + name + "' cannot be loaded: no builder is registered for it");
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    auto loaded = LoadedScenes();
    for (Scene* s : loaded) UnloadScene(s);
  }
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene* scene = scenes_.back().get();
  if (mode == LoadSceneMode::Single || !activeScene_) activeScene_ = scene;

  Scene* outer = sceneBeingBuilt_;
  sceneBeingBuilt_ = scene;
  Guarded(("Building scene '" + name + "'").c_str(), [&] { (*builder)(*scene); });
  sceneBeingBuilt_ = outer;
  // Awake and OnEnable run once the whole scene is laid out, in build order.
  struct Walk {
    static void Sync(GameObject& o) {
      o.SyncComponents();
      for (size_t i = 0; i < o.children_.size(); ++i) Sync(*o.children_[i]);
    }
  };
  for (size_t i = 0; i < scene->roots_.size(); ++i) Walk::Sync(*scene->roots_[i]);
  screen_changes::Note();
  return scene;
}

void Engine::UnloadScene(Scene* scene) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return;
  auto owned = std::move(*it);
  scenes_.erase(it);
  for (size_t i = 0; i < owned->roots_.size(); ++i) owned->roots_[i]->MarkDestroyed();
  for (auto& root : owned->roots_) pendingRelease_.push_back(std::move(root));
  owned->roots_.clear();
  if (activeScene_ == scene) activeScene_ = scenes_.empty() ? nullptr : scenes_.front().get();
  // The scene itself may still be named by its objects' callbacks this frame.
  pendingScenes_.push_back(std::move(owned));
  screen_changes::Note();
}

Scene* Engine::FindScene(const std::string& name) const {
  for (const auto& s : scenes_)
    if (s->name() == name) return s.get();
  if (name == persistent_->name()) return persistent_.get();
  return nullptr;
}

std::vector<Scene*> Engine::LoadedScenes() const {
  std::vector<Scene*> all;
  for (const auto& s : scenes_) all.push_back(s.get());
  return all;
}

GameObject* Engine::Find(const std::string& name) const {
  struct Walk {
    static GameObject* Search(const std::vector<std::shared_ptr<GameObject>>& objects, const std::string& name) {
      for (const auto& o : objects) {
        if (!o->activeInHierarchy()) continue;
        if (o->name() == name) return o.get();
        if (auto* found = Search(o->children(), name)) return found;
      }
      return nullptr;
    }
  };
  for (const auto& s : scenes_)
    if (auto* found = Walk::Search(s->roots(), name)) return found;
  return Walk::Search(persistent_->roots(), name);
}

GameObject* Engine::CreateObject(const std::string& name) {
  Scene* target = sceneBeingBuilt_ ? sceneBeingBuilt_ : activeScene_;
  if (!target) {
    scenes_.push_back(std::make_unique<Scene>(kDefaultSceneName));
    target = activeScene_ = scenes_.back().get();
  }
  return target->CreateObject(name);
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  while (object->parent_) object = object->parent_;  // only whole hierarchies move
  if (object->scene_ == persistent_.get()) return;
  auto owned = object->scene_ ? object->scene_->ReleaseRoot(object) : nullptr;
  if (!owned) return;
  object->SetSceneRecursive(persistent_.get());
  persistent_->AdoptRoot(std::move(owned));
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  object->MarkDestroyed();
  pendingObjectRelease_.push_back(object->Weak());
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed_) return;
  GameObject* owner = component->owner_;
  if (component->enableNotified_) {
    component->enableNotified_ = false;
    Guarded("OnDisable", [&] { component->OnDisable(); });
  }
  component->destroyed_ = true;
  if (component->awoken_) Guarded("OnDestroy", [&] { component->OnDestroy(); });
  UnregisterComponent(component);
  routines_.StopAllOwnedBy(component);
  pendingComponentRelease_.push_back({owner->Weak(), component});
}

void Engine::ReleaseDestroyed() {
  for (auto& [weakOwner, component] : pendingComponentRelease_) {
    if (auto owner = weakOwner.lock()) {
      auto& list = owner->components_;
      // A named copy: clang before 16 cannot capture a structured binding.
      const Component* target = component;
      auto it = std::find_if(list.begin(), list.end(), [target](const auto& c) { return c.get() == target; });
      if (it != list.end()) {
        auto released = std::move(*it);
        list.erase(it);
      }
    }
  }
  pendingComponentRelease_.clear();

  for (auto& weak : pendingObjectRelease_) {
    auto object = weak.lock();
    if (!object) continue;
    std::shared_ptr<GameObject> owned;
    if (object->parent_) {
      auto& siblings = object->parent_->children_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c == object; });
      if (it != siblings.end()) {
        owned = std::move(*it);
        siblings.erase(it);
      }
    } else if (object->scene_) {
      owned = object->scene_->ReleaseRoot(object.get());
    }
  }
  pendingObjectRelease_.clear();
  pendingRelease_.clear();
  pendingScenes_.clear();
}

// --- Delayed calls ---

void Engine::Invoke(GameObject* owner, const std::string& name, double delaySeconds, std::function<void()> call) {
  if (!owner || owner->IsDestroyed() || !call) return;
  delayedCalls_.push_back(
      DelayedCall{owner->Weak(), owner, name, time_.time + std::max(0.0, delaySeconds), delayedOrder_++, std::move(call)});
}

void Engine::CancelInvoke(const GameObject* owner, const std::string& name) {
  auto matches = [&](const DelayedCall& c) { return c.ownerKey == owner && c.name == name; };
  delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(), matches), delayedCalls_.end());
  for (auto& c : dueCalls_)
    if (matches(c)) c.call = nullptr;
}

void Engine::CancelAllInvokes(const GameObject* owner) {
  auto matches = [&](const DelayedCall& c) { return c.ownerKey == owner; };
  delayedCalls_.erase(std::remove_if(delayedCalls_.begin(), delayedCalls_.end(), matches), delayedCalls_.end());
  for (auto& c : dueCalls_)
    if (matches(c)) c.call = nullptr;
}

bool Engine::IsInvoking(const GameObject* owner, const std::string& name) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(),
                     [&](const DelayedCall& c) { return c.ownerKey == owner && c.name == name; });
}

void Engine::RunDelayedCalls() {
  if (delayedCalls_.empty()) return;
  // Due calls of active objects run in the order they fall due; calls of inactive
  // objects wait until the object is active again.
  size_t kept = 0;
  for (size_t i = 0; i < delayedCalls_.size(); ++i) {
    auto& c = delayedCalls_[i];
    auto owner = c.owner.lock();
    if (!owner || owner->IsDestroyed()) continue;
    if (c.due <= time_.time && owner->activeInHierarchy()) {
      dueCalls_.push_back(std::move(c));
    } else {
      if (kept != i) delayedCalls_[kept] = std::move(c);
      ++kept;
    }
  }
  delayedCalls_.erase(delayedCalls_.begin() + static_cast<std::ptrdiff_t>(kept), delayedCalls_.end());
  std::sort(dueCalls_.begin(), dueCalls_.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (size_t i = 0; i < dueCalls_.size(); ++i) {
    if (!dueCalls_[i].call) continue;
    auto call = std::move(dueCalls_[i].call);
    dueCalls_[i].call = nullptr;
    Guarded(("Delayed call '" + dueCalls_[i].name + "'").c_str(), [&] { call(); });
  }
  dueCalls_.clear();
}

// --- Application lifecycle ---

void Engine::SetApplicationPaused(bool paused) {
  paused_ = paused;
  const size_t count = liveList_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = liveList_[i];
    if (!c || !c->awoken_ || c->destroyed_) continue;
    Guarded("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  }
}

void Engine::Teardown() {
  tearingDown_ = true;
  routines_.StopAll();
  delayedCalls_.clear();
  // Destroy callbacks may create objects (a manager asked for in OnDestroy): repeat
  // until nothing is left.
  for (int round = 0; round < 8; ++round) {
    auto scenes = std::move(scenes_);
    scenes_.clear();
    std::vector<std::shared_ptr<GameObject>> roots;
    for (auto& s : scenes)
      for (auto& r : s->roots_) roots.push_back(r);
    for (auto& r : persistent_->roots_) roots.push_back(r);
    if (roots.empty() && scenes.empty() && pendingObjectRelease_.empty() && pendingRelease_.empty()) break;
    activeScene_ = nullptr;
    for (auto& r : roots) r->MarkDestroyed();
    persistent_->roots_.clear();
    for (auto& s : scenes) s->roots_.clear();
    pendingObjectRelease_.clear();
    pendingComponentRelease_.clear();
    roots.clear();
    scenes.clear();
    pendingRelease_.clear();
    pendingScenes_.clear();
    routines_.StopAll();
    delayedCalls_.clear();
  }
  SingletonRegistry::ResetAll();
  // A hook that resets the world is still running: its list goes aside, whole.
  if (runningHook_) retiredHooks_ = std::move(hooks_);
  ++worldResets_;
  hooks_.clear();
  dueCalls_.clear();
  updateList_.clear();
  updateListHasHoles_ = false;
  liveList_.clear();
  liveListHasHoles_ = false;
  walkingUpdates_ = false;
  activeScene_ = nullptr;
  sceneBeingBuilt_ = nullptr;
  time_ = FrameTime{};
  smoother_.Reset();
  paused_ = false;
  quitRequested_ = false;
  UseManualClock();
  tearingDown_ = false;
}

// --- Access for the engine's parts ---

namespace engine_access {

RoutineRunner& Routines() { return Engine::Instance().Routines(); }
void RegisterComponent(Component* component) { Engine::Instance().RegisterComponent(component); }
void UnregisterComponent(Component* component) { Engine::Instance().UnregisterComponent(component); }
void RefreshUpdating(Component* component) { Engine::Instance().RefreshUpdating(component); }
void Destroy(Component* component) { Engine::Instance().Destroy(component); }
const Scene* SceneBeingBuilt() { return Engine::Instance().sceneBeingBuilt_; }

void Invoke(GameObject* owner, const std::string& name, double delaySeconds, std::function<void()> call) {
  Engine::Instance().Invoke(owner, name, delaySeconds, std::move(call));
}
void CancelInvoke(const GameObject* owner, const std::string& name) { Engine::Instance().CancelInvoke(owner, name); }
void CancelAllInvokes(const GameObject* owner) { Engine::Instance().CancelAllInvokes(owner); }
bool IsInvoking(const GameObject* owner, const std::string& name) { return Engine::Instance().IsInvoking(owner, name); }

const FrameTime& Time() { return Engine::Instance().Time(); }
void SetTimeScale(float scale) { Engine::Instance().SetTimeScale(scale); }

}  // namespace engine_access
}  // namespace tilefall::platform
