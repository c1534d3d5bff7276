/*
 * Gives popups their shared loading, opening and closing, with closing_ as the guard that lets one
 * answer through for each time the popup is enabled.
 */
#include "screens/popups/popup_controller.h"

#include "platform/game_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/widget_binding.h"
#include "screens/scene_roots.h"

namespace tilefall {
namespace {

// What every popup's layout has: the backdrop and the panel its opening clip moves.
constexpr platform::WidgetPath kWidgets[] = {{"Dim"}, {"Panel"}};

}  // namespace

bool PopupController::LoadLayout(const std::string& name, const platform::HandlerTable& handlers) {
  layout_ = platform::Layout::Load(name, gameObject(), handlers);
  if (!layout_) return false;
  const platform::WidgetBinding widgets(*layout_, kWidgets);
  dim_ = widgets.Object("Dim");
  panel_ = widgets.Object("Panel");
  return true;
}

bool PopupController::CloseOnce(bool animated) {
  if (closing_) return false;
  // Set before Close, so a call that arrives while Close runs is already refused.
  closing_ = true;
  Close(animated);
  return true;
}

// Clears the guard so that a reopened popup takes answers again; an override must call this.
void PopupController::OnEnable() {
  closing_ = false;
  PlayPopupShowWhenPrepared(gameObject(), dim_, panel_);
}

}  // namespace tilefall
