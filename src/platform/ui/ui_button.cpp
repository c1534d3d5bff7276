#include "platform/ui/ui_button.h"

#include "platform/ui/widget.h"

namespace tilefall::platform {

bool UIButton::Click() {
  if (!interactable_ || !isActiveAndEnabled()) return false;
  InvokeAll(onClick);
  return true;
}

}  // namespace tilefall::platform
