#include "screens/run_end_scenes.h"

#include <string>

#include "core/navigation/scenes.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "screens/runend/continue.h"
#include "screens/runend/result.h"
#include "screens/scene_roots.h"

namespace tilefall {
namespace {

// A scene whose root carries controller T, built by T::Build().
template <typename T>
void RegisterPopup(const std::string& name) {
  platform::SceneRegistry::Instance().Register(name, [name](platform::Scene& scene) {
    SceneRoot parts = BuildPopupRoot(scene, name);
    if (!parts.root->AddComponent<T>()->Build()) platform::Debug::LogError("Scene \"" + name + "\" has no layout");
  });
}

template <typename T>
void RegisterScreen(const std::string& name) {
  platform::SceneRegistry::Instance().Register(name, [name](platform::Scene& scene) {
    SceneRoot parts = BuildScreenRoot(scene, name);
    if (!parts.root->AddComponent<T>()->Build()) platform::Debug::LogError("Scene \"" + name + "\" has no layout");
  });
}

}  // namespace

void RegisterRunEndScenes() {
  RegisterPopup<Continue>(GetSceneName(Scenes::Continue));
  RegisterScreen<Result>(GetSceneName(Scenes::Finish));
}

}  // namespace tilefall
