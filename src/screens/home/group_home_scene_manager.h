#pragma once
// The home screen's three panels (battle home, song list, settings): one shown at
// a time, switched at once or with a short leave animation.
#include <functional>
#include <vector>

#include "core/navigation/scenes.h"
#include "platform/component.h"
#include "platform/routine.h"
#include "platform/callback_list.h"
#include "platform/seams.h"
#include "platform/singleton.h"

namespace tilefall {

// Marks a panel object of the home screen with the panel it is.
class HomePanel : public platform::Component {
 public:
  explicit HomePanel(GroupHomeSceneType type) : type(type) {}
  // A panel built hidden never wakes, so it never hears OnDestroy: it leaves the
  // list when it is freed as well.
  ~HomePanel() override;
  GroupHomeSceneType type;

 protected:
  void OnDestroy() override;  // leaves the manager's list when the home screen goes
};

class GroupHomeSceneManager : public platform::SingletonMono<GroupHomeSceneManager> {
 public:
  static constexpr double kPanelChangeSeconds = 0.12;

  void AddPanel(HomePanel* panel) { panels.push_back(panel); }
  void RemovePanel(const HomePanel* panel);
  void OpenPanel(GroupHomeSceneType type);
  void OpenPanelAnim(GroupHomeSceneType type);

  // What the panels need from above. Filled by the composition root and tests; a
  // world reset empties them.
  struct Seams {
    std::function<void()> buttonSound;  // the sound-effect player's button click, on an animated switch
    TILEFALL_SEAMS(GroupHomeSceneManager, buttonSound)
  };
  static Seams& GetSeams();

  std::vector<HomePanel*> panels;
  GroupHomeSceneType currentPanel = GroupHomeSceneType::None;
  GroupHomeSceneType lastPanel = GroupHomeSceneType::None;
  platform::CallbackList<GroupHomeSceneType> onPanelChange;
  bool canChangeScene = true;

 private:
  platform::Routine SwitchAfterLeaveAnimation(GroupHomeSceneType type);
};

}  // namespace tilefall
