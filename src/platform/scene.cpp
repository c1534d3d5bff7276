/*
 * Keeps a scene's root objects in a list of shared owning pointers, and a process-wide table from
 * scene names to the functions that build them.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/game_object.h"

namespace tilefall::platform {

Scene::~Scene() {
  // Children go before parents are gone; objects run their destroy callbacks if not yet done.
  auto roots = std::move(roots_);
  // The list was moved to a local first, so code run while the objects are destroyed finds roots_
  // empty, not half cleared.
  roots.clear();
}

GameObject* Scene::CreateObject(const std::string& name) {
  auto object = std::make_shared<GameObject>(name, this);
  GameObject* raw = object.get();
  roots_.push_back(std::move(object));
  return raw;
}

GameObject* Scene::FindRoot(const std::string& name) const {
  for (const auto& root : roots_)
    if (!root->IsDestroyed() && root->name() == name) return root.get();
  return nullptr;
}

void Scene::AdoptRoot(std::shared_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

// Matches by address and passes the owning pointer to the caller; null means the object is not a
// root here.
std::shared_ptr<GameObject> Scene::ReleaseRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

SceneRegistry& SceneRegistry::Instance() {
  static SceneRegistry registry;
  return registry;
}

// Registering a name again replaces its builder.
void SceneRegistry::Register(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool SceneRegistry::Has(const std::string& name) const { return builders_.count(name) > 0; }

// The pointer leads into the map: registering other names leaves it valid, Clear does not.
const SceneBuilder* SceneRegistry::Find(const std::string& name) const {
  auto it = builders_.find(name);
  return it == builders_.end() ? nullptr : &it->second;
}

}  // namespace tilefall::platform
