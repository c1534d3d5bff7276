/*
 * Each request from a run becomes one call on the scene manager, with the controller travelling as
 * a raw `OnManager*` inside std::any, so a reader must cast to exactly that type and the
 * controller must outlive its use.
 */
#include "gameplay/scene_manager_navigator.h"

#include <any>

#include "core/navigation/scene_manager.h"
#include "core/navigation/scenes.h"

namespace tilefall {

void SceneManagerNavigator::OpenContinuePopup(OnManager& controller) {
  SceneManager::Instance().OpenPopup(Scenes::Continue, std::any(&controller));
}

void SceneManagerNavigator::OpenResult(OnManager& controller) {
  SceneManager::Instance().OpenScene(Scenes::Finish, std::any(&controller), false);
}

void SceneManagerNavigator::OpenHome() {
  SceneManager::Instance().OpenScene(Scenes::Music_, std::any(GroupHomeSceneType::SongList));
}

SceneManagerNavigator& SceneManagerNavigator::Shared() {
  static SceneManagerNavigator navigator;
  return navigator;
}

}  // namespace tilefall
