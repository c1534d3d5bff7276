#pragma once
// Closes a popup that could not be built (its layout did not load: the reader
// logged the file) at the popup's first frame, so that nothing unseen sits on
// top of the stack and takes the back key.
#include "platform/component.h"
#include "platform/screen_stack/screen_controller.h"

namespace tilefall {

class UnbuiltPopupCloser : public platform::Component {
 public:
  explicit UnbuiltPopupCloser(platform::ScreenController& popup) : popup_(&popup) {}
  void Start() override { popup_->Close(false); }

 private:
  platform::ScreenController* popup_;
};

}  // namespace tilefall
