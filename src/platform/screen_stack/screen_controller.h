#pragma once
// Base of the controller of a screen or popup scene. The stack manager looks for it
// on the scene's root objects when it opens the scene and drives it:
//   OnData(data)  once, right after the scene is built (Awake/OnEnable have run,
//                 Start has not yet), before the first OnShown; data may be empty
//   OnShown()     each time the scene becomes the top one: when opened, and again
//                 when the popup or screen above it closes
//   OnHidden()    when the scene stops being seen: it is closing, or a new screen
//                 covers it (a popup opening above does not hide the scene below)
//   OnKeyBack()   the back key while this scene is on top
// The menu layer's controller gets OnShown/OnHidden as the layer is shown or hidden.
#include <any>
#include <string>

#include "platform/component.h"

namespace tilefall::platform {

class ScreenController : public Component {
 public:
  // Name of the scene this controller was opened with ("" until the manager opens it).
  const std::string& sceneName() const { return sceneName_; }
  bool isPopup() const { return isPopup_; }

  virtual void OnData(const std::any& data) {}
  virtual void OnShown() {}
  virtual void OnHidden() {}
  // Default: closes this scene (animated) when it is the top one. The root screen
  // stays open; the manager logs that nothing was closed.
  virtual void OnKeyBack();

  // Closes this scene when it is the top one; does nothing otherwise.
  void Close(bool animated = true);

 private:
  friend class ScreenStackManager;
  std::string sceneName_;
  bool isPopup_ = false;
};

}  // namespace tilefall::platform
