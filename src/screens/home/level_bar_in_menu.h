#pragma once
// The level bar of the menus: the profile's level and how far its experience has
// come towards the next level. It refreshes when it becomes active and whenever
// `ExpIncreased` or `UserDataChanged` arrives while it is active; an experience
// gain first plays the "default" clip and counts the gain up over 0.5 s, then
// plays "PlayAnim" and refreshes. The screen layout binds the widgets; unbound
// ones are skipped, and the shown values can be read back either way.
#include <cstdint>
#include <string>

#include "core/messaging/message.h"
#include "platform/component.h"
#include "platform/tween/tween.h"

namespace tilefall {

namespace platform {
class UIAnimator;
class UILabel;
class UIProgressBar;
}  // namespace platform

class LevelBarInMenu : public platform::Component {
 public:
  static constexpr float kCountSeconds = 0.5f;

  platform::UIProgressBar* lvProgress = nullptr;
  platform::UILabel* lblLevel = nullptr;
  platform::UIAnimator* animPlusExp = nullptr;

  // Shows the profile's level and fill; a table without the level's row changes
  // nothing (with a warning).
  void Refresh();

  float ShownProgress() const { return shownProgress_; }
  const std::string& ShownLevel() const { return shownLevel_; }
  // The experience gain being counted up (its last step).
  int32_t CountedExp() const { return countedExp_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnExpIncreased(const Message& message);
  void OnUserDataChanged(const Message& message);

  float shownProgress_ = 0;
  std::string shownLevel_;
  int32_t countedExp_ = 0;
  platform::Tween count_;
};

}  // namespace tilefall
