#include "screens/home/group_home_scene_manager.h"

#include <algorithm>

#include "core/navigation/scene_manager.h"
#include "platform/game_object.h"

namespace tilefall {
namespace {

std::function<void()>& buttonSound() {
  static platform::WorldScoped<std::function<void()>> play;
  return play.get();
}

}  // namespace

void HomePanel::OnDestroy() {
  if (GroupHomeSceneManager::IsInstanceValid()) GroupHomeSceneManager::Instance().RemovePanel(this);
}

void GroupHomeSceneManager::RemovePanel(const HomePanel* panel) {
  panels.erase(std::remove(panels.begin(), panels.end(), panel), panels.end());
}

void GroupHomeSceneManager::SetButtonSound(std::function<void()> play) { buttonSound() = std::move(play); }

void GroupHomeSceneManager::OpenPanel(GroupHomeSceneType type) {
  for (HomePanel* panel : panels) {
    if (!panel) continue;
    platform::GameObject& object = panel->gameObject();
    if (panel->type == type) {
      lastPanel = currentPanel;
      currentPanel = type;
      SceneManager::Instance().currentGroupHomeUI = type;
      object.SetActive(true);
      SceneManager::ReportOpenScene(GroupHomeSceneTypeName(type));
    } else if (object.activeSelf()) {
      object.SetActive(false);
    }
  }
}

void GroupHomeSceneManager::OpenPanelAnim(GroupHomeSceneType type) {
  if (!canChangeScene || type == currentPanel) return;
  if (buttonSound()) buttonSound()();
  canChangeScene = false;
  onPanelChange.Invoke(type);
  StartRoutine(SwitchAfterLeaveAnimation(type));
}

platform::Routine GroupHomeSceneManager::SwitchAfterLeaveAnimation(GroupHomeSceneType type) {
  co_await platform::WaitForSeconds(kPanelChangeSeconds);
  OpenPanel(type);
  canChangeScene = true;
}

}  // namespace tilefall
