/*
 * Keeps the list of home panels and switches which one is active. OpenPanel swaps at once and
 * brings the bottom bar in line; OpenPanelAnim announces the change first, waits out the leave
 * animation in a routine and then calls OpenPanel. The panels are held as plain pointers, so each
 * one removes itself when it is destroyed or freed.
 */
#include "screens/home/group_home_scene_manager.h"

#include <algorithm>

#include "core/navigation/main_menu_layer.h"
#include "core/navigation/scene_manager.h"
#include "platform/game_object.h"
#include "core/unwired_seam.h"

namespace tilefall {
HomePanel::~HomePanel() {
  if (GroupHomeSceneManager::IsInstanceValid()) GroupHomeSceneManager::Instance().RemovePanel(this);
}

void HomePanel::OnDestroy() {
  if (GroupHomeSceneManager::IsInstanceValid()) GroupHomeSceneManager::Instance().RemovePanel(this);
}

void GroupHomeSceneManager::RemovePanel(const HomePanel* panel) {
  // remove shifts the kept pointers forward and erase cuts the tail, so removing a panel twice, or
  // one not listed, does nothing.
  panels.erase(std::remove(panels.begin(), panels.end(), panel), panels.end());
}

GroupHomeSceneManager::Seams& GroupHomeSceneManager::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

void GroupHomeSceneManager::OpenPanel(GroupHomeSceneType type) {
  for (HomePanel* panel : panels) {
    if (!panel || panel->IsDestroyed()) continue;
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
  // However the panel changed (a bottom-bar tap, a panel's own back arrow, the
  // screen's data), the bottom bar marks the panel shown.
  if (MainMenuLayer* menu = SceneManager::Instance().MainMenu(); menu && currentPanel == type)
    menu->ResetToggleMainMenu(Scenes::Music_);
}

void GroupHomeSceneManager::OpenPanelAnim(GroupHomeSceneType type) {
  if (!canChangeScene || type == currentPanel) return;
  if (SeamWired(GetSeams().buttonSound, "GroupHomeSceneManager::Seams::buttonSound")) GetSeams().buttonSound();
  // Closed until the routine has opened the new panel; requests made in between return above,
  // without a sound.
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
