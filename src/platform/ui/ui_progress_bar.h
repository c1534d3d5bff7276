#pragma once
// A bar showing a value from 0 (empty) to 1 (full).
#include <functional>
#include <vector>

#include "platform/ui/widget.h"

namespace tilefall::platform {

class UISprite;

class UIProgressBar : public Widget {
 public:
  // The sprite that shows the value as its fill amount (none: the bar is only a value).
  UISprite* foregroundWidget = nullptr;

  // Called with the new value whenever it changes.
  std::vector<std::function<void(float)>> onChange;

  float value() const { return value_; }
  // Kept within 0..1; a value that is not a number reads as 0.
  void SetValue(float value);

 private:
  float value_ = 0;
};

}  // namespace tilefall::platform
