#pragma once
// Fades the widget on its object from `from` to `to`.
#include "platform/ui/ui_tweener.h"

namespace tilefall::platform {

class TweenAlpha : public UITweener {
 public:
  float from = 0;
  float to = 1;

  // The alpha last applied.
  float value() const { return value_; }

 protected:
  void OnSample(double t) override;

 private:
  float value_ = 0;
  bool reportedMissingWidget_ = false;
};

}  // namespace tilefall::platform
