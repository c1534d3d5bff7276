#pragma once
// The exit confirmation ("ExitGame"), opened by the back key on the home screen.
// Exit saves the player's data (profile and preferences) and quits; Stay and the
// back key close it.
#include "screens/popups/popup_controller.h"

namespace tilefall {

class ExitPopup : public PopupController {
 public:
  static constexpr const char* kLayout = "exit_popup";

  bool Build();
  void Exit();
  void Stay();
};

}  // namespace tilefall
