#pragma once
// A named object of a scene: active flag, parent and children, local position and
// scale, a layer, and its components. Objects are owned by their parent (or their
// scene when at the root) and may be referred to weakly.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace tilefall::platform {

class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(std::string name, Scene* scene);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  GameObject* AddChild(const std::string& name);
  // Moves this object under `newParent` (nullptr: to its scene's root). Keeps the local position.
  void SetParent(GameObject* newParent);
  GameObject* FindChild(const std::string& name) const;  // direct child by name
  GameObject* FindDescendant(const std::string& name) const;
  std::weak_ptr<GameObject> Weak() { return weak_from_this(); }

  // Transform (no rotation: the game only moves and scales). The world position
  // and scale are kept until this object or one above it moves or scales.
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkTransformChanged();
  }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkTransformChanged();
  }
  Vector3 position() const {  // world position
    if (worldStale_) RefreshWorldTransform();
    return worldPosition_;
  }
  void SetPosition(Vector3 world);
  Vector3 lossyScale() const {  // world scale
    if (worldStale_) RefreshWorldTransform();
    return worldScale_;
  }

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  void DestroyComponent(Component* component);

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;

  Component* AttachComponent(std::unique_ptr<Component> component);
  void RefreshHierarchyActivation(bool parentActive);
  void SyncComponents();  // runs the Awake/OnEnable/OnDisable each component is owed
  void MarkDestroyed();   // OnDisable/OnDestroy down the tree; removal comes later
  void SetSceneRecursive(Scene* scene);
  // A stale object has stale descendants, so marking stops at a stale one.
  void MarkTransformChanged() {
    if (!worldStale_) MarkSubtreeStale();
  }
  void MarkSubtreeStale();
  void RefreshWorldTransform() const;

  std::string name_;
  Scene* scene_;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vector3 localPosition_{};
  Vector3 localScale_ = Vector3::One();
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  mutable bool worldStale_ = true;
  mutable Vector3 worldPosition_{};
  mutable Vector3 worldScale_ = Vector3::One();
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
  return static_cast<T*>(AttachComponent(std::move(component)));
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* own = GetComponent<T>()) return own;
  for (const auto& child : children_)
    if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
  for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace tilefall::platform
