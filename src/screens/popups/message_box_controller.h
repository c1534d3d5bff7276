#pragma once
// The message box ("Notice"), given a MessageBoxDataModel (or the ad manager's
// notice). Shows the message and a yes and a no button, each only when its text
// is not empty and the style has it (YES_NO both, OK the yes button, NONE none:
// a tap on the dim background closes it then); the shown buttons are laid out as
// one row. An answer runs its action, then closes the popup; a second answer in
// the same breath runs nothing. Data of another kind closes it with an error.
#include <any>

#include "screens/popups/message_box_data_model.h"
#include "screens/popups/popup_controller.h"

namespace tilefall {

namespace platform {
class GameObject;
class UILabel;
}  // namespace platform

class MessageBoxController : public PopupController {
 public:
  static constexpr const char* kLayout = "message_box";
  static constexpr float kButtonSpacing = 48;

  platform::UILabel* lbMessage = nullptr;
  platform::GameObject* btnYes = nullptr;
  platform::UILabel* lbYes = nullptr;
  platform::GameObject* btnNo = nullptr;
  platform::UILabel* lbNo = nullptr;

  bool Build();
  void OnData(const std::any& data) override;

  void OnYesClick();
  void OnNoClick();
  void OnBackgroundClick();

  const MessageBoxDataModel& data() const { return data_; }

 private:
  void LayOutButtons();

  MessageBoxDataModel data_;
};

}  // namespace tilefall
