#pragma once
// The screen controller of the gameplay scene: the stack manager hands it the
// scene's data, and a run request (`core/navigation/run_request.h`) starts a run
// of its song on the scene's OnManager (`gameplay`). Data of another type starts
// no song (logged, and the run says it cannot start); no data does nothing. The back key pauses the run (the pause
// panel opens); while the run cannot pause it does what it does on any screen.
#include <any>

#include "platform/screen_stack/screen_controller.h"

namespace tilefall {

class OnManager;

class OnControl : public platform::ScreenController {
 public:
  OnManager* gameplay = nullptr;

  void OnData(const std::any& data) override { OnSet(data); }
  void OnKeyBack() override;
  void OnSet(const std::any& data);
};

}  // namespace tilefall
