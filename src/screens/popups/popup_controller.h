#pragma once
// Base of the small popups: loads the popup's layout under its object, plays the
// opening (the dim background fades in, the panel grows into place) each time the
// popup becomes active, once its texts are rasterised, and closes the popup once however many answers arrive
// (a double tap, a button and the back key in one frame).
//
// Layouts of popups have a "Dim" sprite over the whole screen that blocks touches
// and a "Panel" with the content.
#include <string>

#include "platform/screen_stack/screen_controller.h"
#include "platform/ui/handler_table.h"

namespace tilefall {

namespace platform {
class GameObject;
class Layout;
}  // namespace platform

class PopupController : public platform::ScreenController {
 public:
  platform::Layout* layout() const { return layout_; }
  bool closing() const { return closing_; }

 protected:
  // Loads assets/layouts/<name>.json; false (logged) when it cannot.
  bool LoadLayout(const std::string& name, const platform::HandlerTable& handlers);
  // Closes the popup the first time; later calls do nothing. False when it was
  // already closing (the caller's answer is not acted on twice).
  bool CloseOnce(bool animated = true);

  void OnEnable() override;

  platform::Layout* layout_ = nullptr;
  platform::GameObject* dim_ = nullptr;
  platform::GameObject* panel_ = nullptr;
  bool closing_ = false;
};

}  // namespace tilefall
