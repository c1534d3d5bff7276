/*
 * Turns a controller's wish to close, including the default back key, into a stack manager
 * request.
 */
#include "platform/screen_stack/screen_controller.h"

#include "platform/screen_stack/screen_stack_manager.h"

namespace tilefall::platform {

void ScreenController::OnKeyBack() { Close(true); }

void ScreenController::Close(bool animated) {
  ScreenStackManager::Instance().CloseScene(*this, animated);
}

}  // namespace tilefall::platform
