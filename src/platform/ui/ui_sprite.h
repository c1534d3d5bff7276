#pragma once
// A picture drawn by name at the widget's size: stretched whole, or sliced in
// nine with its border kept at its own size (panels and buttons), and optionally
// only partly filled (rings, bars, countdowns).
#include <string>

#include "platform/ui/widget.h"

namespace tilefall::platform {

class UISprite : public Widget {
 public:
  enum class DrawType { Simple, Sliced };
  // How a partial fill cuts the picture: from the left, from the bottom, or
  // clockwise from the top around the centre.
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const std::string& spriteName() const { return spriteName_; }
  void SetSpriteName(std::string name) { spriteName_ = std::move(name); }

  // Sliced pictures take their border widths from the picture's metadata.
  DrawType drawType() const { return drawType_; }
  void SetDrawType(DrawType type) { drawType_ = type; }

  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  // Share of the picture drawn, 0..1.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float fill);

 private:
  std::string spriteName_;
  DrawType drawType_ = DrawType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  float fillAmount_ = 1;
};

}  // namespace tilefall::platform
