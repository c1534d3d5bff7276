/*
 * Hands the home screen's data and back key on to the navigation singletons, keeping no state.
 */
#include "screens/home/swich_menu_controller.h"

#include "core/navigation/scene_manager.h"
#include "screens/home/group_home_scene_manager.h"

namespace tilefall {

// The pointer form of any_cast gives null for empty or differently typed data, which then opens no
// panel.
void SwichMenuController::OnData(const std::any& data) {
  if (const auto* panel = std::any_cast<GroupHomeSceneType>(&data)) GroupHomeSceneManager::Instance().OpenPanel(*panel);
}

void SwichMenuController::OnKeyBack() { SceneManager::Instance().OpenExitConfirmation(); }

}  // namespace tilefall
