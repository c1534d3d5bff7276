#pragma once
// Keeps a screen's layouts fitted to the window: when the screen size changes
// (a resize, another aspect), the UI cameras below the object see the new view
// height, the panel widgets below it take the new view size, every layout below
// it places its widgets by their anchors again, and `onFitted` listeners hear of
// it (the menu recomputes its bar slides). The check is two integer compares a
// frame.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/component.h"

namespace tilefall {

class ScreenFitter : public platform::Component {
 public:
  std::vector<std::function<void()>> onFitted;
  // Objects whose widget spans the whole view (the home panels).
  std::vector<platform::GameObject*> viewSized;

  void Fit();

 protected:
  void Awake() override;
  void Update() override;

 private:
  int32_t width_ = 0, height_ = 0;
};

}  // namespace tilefall
