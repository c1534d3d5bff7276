/*
 * Keeps three derived states of a scene tree in step: whether each object is active in the
 * hierarchy, which lifecycle callbacks its components are owed, and its cached world transform.
 * Activation flows from parent to children through RefreshHierarchyActivation, which lets
 * SyncComponents deliver the callbacks; destruction flows the same way through MarkDestroyed,
 * which only flags and notifies. Callbacks can re-enter these methods, so flags are set before the
 * calls they describe.
 */
#include "platform/game_object.h"

#include <algorithm>
#include <exception>

#include "platform/debug.h"
#include "platform/engine_access.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace tilefall::platform {
namespace {

// Lifecycle callbacks must not let an exception cross the frame.
template <typename F>
void Guarded(const char* what, const GameObject& object, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " of '" + object.name() + "' failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " of '" + object.name() + "' failed");
  }
}

}  // namespace

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
  if (!destroyed_) MarkDestroyed();
  // Moving the vectors out first leaves the members empty while children, then components, are
  // torn down, so code reaching back here finds nothing half-destroyed.
  auto children = std::move(children_);
  children.clear();
  auto components = std::move(components_);
  components.clear();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  RefreshHierarchyActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshHierarchyActivation(bool parentActive) {
  // The object's own flag survives a parent's switch: with activeSelf_ true, a parent going off
  // and on again gives false, then true.
  const bool nowActive = parentActive && activeSelf_ && !destroyed_;
  const bool changed = nowActive != activeInHierarchy_;
  activeInHierarchy_ = nowActive;
  if (changed && !nowActive) engine_access::Routines().StopAllOwnedBy(this);
  // During the scene's build only the flag changes; the callbacks wait.
  if (changed && engine_access::SceneBeingBuilt() != scene_) SyncComponents();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshHierarchyActivation(nowActive);
}

void GameObject::SyncComponents() {
  if (engine_access::SceneBeingBuilt() == scene_ && scene_ != nullptr) return;  // runs once the build is over
  // Indexed because a callback may add components and reallocate the vector; the component pointer
  // itself stays valid.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (activeInHierarchy_ && !c->awoken_) {
      c->awoken_ = true;
      Guarded("Awake", *this, [&] { c->Awake(); });
    }
    // Checked again because Awake may have destroyed this object.
    if (c->destroyed_) continue;
    // enableNotified_ pairs the callbacks: a component disabled from the start still gets Awake on
    // an active object, but no OnEnable and so no OnDisable later.
    const bool shouldBeEnabled = activeInHierarchy_ && c->enabled_;
    if (shouldBeEnabled && !c->enableNotified_) {
      c->enableNotified_ = true;
      engine_access::RefreshUpdating(c);
      Guarded("OnEnable", *this, [&] { c->OnEnable(); });
    } else if (!shouldBeEnabled && c->enableNotified_) {
      c->enableNotified_ = false;
      engine_access::RefreshUpdating(c);
      Guarded("OnDisable", *this, [&] { c->OnDisable(); });
    }
  }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->owner_ = this;
  components_.push_back(std::move(component));
  engine_access::RegisterComponent(raw);
  // A destroyed object still takes ownership, so the returned pointer is valid, but the component
  // is born destroyed and gets no callbacks.
  if (destroyed_) {
    raw->destroyed_ = true;
    engine_access::UnregisterComponent(raw);
    return raw;
  }
  SyncComponents();
  return raw;
}

void GameObject::DestroyComponent(Component* component) { engine_access::Destroy(component); }

void GameObject::MarkDestroyed() {
  if (destroyed_) return;
  // Set before anything else runs, so a callback that destroys this object again returns at once.
  destroyed_ = true;
  engine_access::Routines().StopAllOwnedBy(this);
  engine_access::CancelAllInvokes(this);
  // Children finish first, so their OnDestroy runs before this object's components are notified.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->MarkDestroyed();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (c->enableNotified_) {
      c->enableNotified_ = false;
      Guarded("OnDisable", *this, [&] { c->OnDisable(); });
    }
    c->destroyed_ = true;
    // A component that never woke gets no OnDestroy.
    if (c->awoken_) Guarded("OnDestroy", *this, [&] { c->OnDestroy(); });
    engine_access::UnregisterComponent(c);
  }
  activeInHierarchy_ = false;
}

GameObject* GameObject::AddChild(const std::string& name) {
  auto child = std::make_shared<GameObject>(name, scene_);
  child->parent_ = this;
  // Copied directly, since a new child has no components to notify yet; AttachComponent syncs
  // those added later.
  child->activeInHierarchy_ = activeInHierarchy_;
  GameObject* raw = child.get();
  children_.push_back(std::move(child));
  return raw;
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_ || newParent == this || destroyed_) return;
  for (auto* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Holds the object alive between leaving the old owner and joining the new one.
  std::shared_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    self = std::move(*it);
    siblings.erase(it);
  } else if (scene_) {
    self = scene_->ReleaseRoot(this);
  }
  if (!self) return;
  parent_ = newParent;
  // The local position is kept, so the world one changes: local x 1 moved from a parent at x 5 to
  // one at x 2, at unit scale, goes from 6 to 3.
  MarkTransformChanged();
  if (newParent) {
    if (newParent->scene_ != scene_) SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else if (scene_) {
    scene_->AdoptRoot(std::move(self));
  }
  RefreshHierarchyActivation(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::FindChild(const std::string& name) const {
  for (const auto& child : children_)
    if (!child->destroyed_ && child->name_ == name) return child.get();
  return nullptr;
}

// All direct children are tried before any deeper level, then each child's subtree in order.
GameObject* GameObject::FindDescendant(const std::string& name) const {
  if (auto* direct = FindChild(name)) return direct;
  for (const auto& child : children_)
    if (!child->destroyed_)
      if (auto* found = child->FindDescendant(name)) return found;
  return nullptr;
}

void GameObject::MarkSubtreeStale() {
  worldStale_ = true;
  for (const auto& child : children_)
    if (!child->worldStale_) child->MarkSubtreeStale();
}

// Reading the parent refreshes it first if stale, so a fresh object never sits below a stale one;
// MarkSubtreeStale relies on that to stop early.
void GameObject::RefreshWorldTransform() const {
  if (parent_) {
    const Vector3 parentScale = parent_->lossyScale();
    worldPosition_ = parent_->position() + localPosition_.Scale(parentScale);
    worldScale_ = parentScale.Scale(localScale_);
  } else {
    worldPosition_ = localPosition_;
    worldScale_ = localScale_;
  }
  worldStale_ = false;
}

void GameObject::SetPosition(Vector3 world) {
  if (!parent_) {
    SetLocalPosition(world);
    return;
  }
  const Vector3 origin = parent_->position();
  const Vector3 scale = parent_->lossyScale();
  // An axis with zero parent scale cannot be inverted and gets local 0; otherwise world 16 under a
  // parent at 10 with scale 2 gives local 3.
  auto divide = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  SetLocalPosition({divide(world.x - origin.x, scale.x), divide(world.y - origin.y, scale.y),
                    divide(world.z - origin.z, scale.z)});
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

}  // namespace tilefall::platform
