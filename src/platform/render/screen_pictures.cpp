/*
 * Keeps the picture cache in step with the live scenes. When the change counter has moved, Follow
 * walks the scenes, Name gathers the pictures in use and fetches each, and the cache then releases
 * the rest. The kept scene names are shared by all instances.
 */
#include "platform/render/screen_pictures.h"

#include <set>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/render/picture_cache.h"
#include "platform/scene.h"
#include "platform/screen_changes.h"
#include "platform/ui/layout.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall::platform {
namespace {

std::set<std::string>& KeptScenes() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

// This triggers no walk by itself; the name counts from the next walk after a screen change.
void ScreenPictures::KeepScene(const std::string& sceneName) { KeptScenes().insert(sceneName); }
void ScreenPictures::ClearKeptScenes() { KeptScenes().clear(); }

void ScreenPictures::Follow() {
  if (screen_changes::Count() == seen_) return;
  seen_ = screen_changes::Count();
  inUse_.clear();
  Engine& engine = Engine::Instance();
  const auto walkScene = [this](const Scene& scene) {
    const bool keep = KeptScenes().count(scene.name()) > 0;
    for (const auto& root : scene.roots()) Walk(*root, keep);
  };
  for (const auto& scene : engine.loadedSceneList()) walkScene(*scene);
  if (const Scene* persistent = engine.PersistentScene()) walkScene(*persistent);
  // Releasing waits until every scene is walked, so a picture shared by a closing and an opening
  // screen stays loaded.
  pictures_.ReleaseAllBut(inUse_);
}

void ScreenPictures::Walk(const GameObject& object, bool keep) {
  if (object.IsDestroyed()) return;
  for (const auto& component : object.components()) {
    if (component->IsDestroyed()) continue;
    if (const auto* sprite = dynamic_cast<const UISprite*>(component.get())) Name(sprite->spriteName(), keep);
    else if (const auto* emitter = dynamic_cast<const ParticleEmitter*>(component.get())) Name(emitter->spriteName, keep);
    else if (const auto* layout = dynamic_cast<const Layout*>(component.get()))
      for (const std::string& picture : layout->pictures()) Name(picture, keep);
  }
  for (const auto& child : object.children()) Walk(*child, keep);
}

void ScreenPictures::Name(const std::string& picture, bool keep) {
  if (picture.empty()) return;
  // The insert succeeds only at the first mention, so each picture is fetched once per walk. Keep
  // stands outside that test because a kept scene may name a picture another scene named first.
  if (inUse_.insert(picture).second) pictures_.Get(picture);
  if (keep) pictures_.Keep(picture);
}

}  // namespace tilefall::platform
