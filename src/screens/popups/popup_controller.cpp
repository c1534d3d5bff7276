#include "screens/popups/popup_controller.h"

#include "platform/game_object.h"
#include "platform/ui/layout.h"
#include "screens/scene_roots.h"

namespace tilefall {

bool PopupController::LoadLayout(const std::string& name, const platform::HandlerTable& handlers) {
  layout_ = platform::Layout::Load(name, gameObject(), handlers);
  if (!layout_) return false;
  dim_ = layout_->gameObject().FindChild("Dim");
  panel_ = layout_->gameObject().FindChild("Panel");
  return true;
}

bool PopupController::CloseOnce(bool animated) {
  if (closing_) return false;
  closing_ = true;
  Close(animated);
  return true;
}

void PopupController::OnEnable() {
  closing_ = false;
  PlayPopupShowWhenPrepared(gameObject(), dim_, panel_);
}

}  // namespace tilefall
