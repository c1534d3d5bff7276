#pragma once
// A loaded scene: a named set of root objects. Scenes are built by name from a
// registry of builder functions that lay out their objects in code.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tilefall::platform {

class GameObject;

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  GameObject* CreateObject(const std::string& name);
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
  GameObject* FindRoot(const std::string& name) const;

 private:
  friend class GameObject;
  friend class Engine;
  void AdoptRoot(std::shared_ptr<GameObject> object);
  std::shared_ptr<GameObject> ReleaseRoot(GameObject* object);

  std::string name_;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneRegistry {
 public:
  static SceneRegistry& Instance();
  void Register(const std::string& name, SceneBuilder builder);
  bool Has(const std::string& name) const;
  const SceneBuilder* Find(const std::string& name) const;
  void Clear() { builders_.clear(); }

 private:
  std::map<std::string, SceneBuilder> builders_;
};

}  // namespace tilefall::platform
