/*
 * Turns a run's requests for screens into scene manager and screen stack calls. The continue,
 * result and pause screens get the controller's address in a std::any, so they must unpack exactly
 * an `OnManager*`, and the controller must stay alive while they use it.
 */
#include "gameplay/scene_manager_navigator.h"

#include <any>

#include "core/navigation/scene_manager.h"
#include "core/navigation/scenes.h"
#include "gameplay/on_manager.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_stack_manager.h"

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

void SceneManagerNavigator::OpenPausePanel(OnManager& controller) {
  if (!platform::SceneRegistry::Instance().Has(kPausePanelScene)) {
    RunNavigator::OpenPausePanel(controller);
    return;
  }
  // This popup goes straight to the screen stack, not through SceneManager's OpenPopup, so the
  // opening is reported here.
  SceneManager::ReportOpenScene(kPausePanelScene);
  platform::ScreenStackManager::Instance().OpenPopup(kPausePanelScene, std::any(&controller));
}

SceneManagerNavigator& SceneManagerNavigator::Shared() {
  static SceneManagerNavigator navigator;
  return navigator;
}

}  // namespace tilefall
