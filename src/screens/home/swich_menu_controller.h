#pragma once
// The home screen's controller: opens the panel it is given and answers the back
// key with the exit confirmation.
#include <any>

#include "platform/screen_stack/screen_controller.h"

namespace tilefall {

class SwichMenuController : public platform::ScreenController {
 public:
  void OnData(const std::any& data) override;
  void OnKeyBack() override;
};

}  // namespace tilefall
