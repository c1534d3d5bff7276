#pragma once
// A picture drawn by name at a size, optionally only partly filled (rings,
// bars, countdowns).
#include <string>

#include "platform/ui/widget.h"

namespace tilefall::platform {

class UISprite : public Widget {
 public:
  const std::string& spriteName() const { return spriteName_; }
  void SetSpriteName(std::string name) { spriteName_ = std::move(name); }

  float width() const { return size_.x; }
  float height() const { return size_.y; }
  Vector2 size() const { return size_; }
  void SetWidth(float width);
  void SetHeight(float height);
  void SetSize(Vector2 size);

  // Share of the picture drawn, 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float fill);

 private:
  std::string spriteName_;
  Vector2 size_{100, 100};
  float fillAmount_ = 1;
};

}  // namespace tilefall::platform
