#pragma once
// A line (or block) of text in one font size.
#include <cstdint>
#include <string>

#include "platform/ui/widget.h"

namespace tilefall::platform {

class UILabel : public Widget {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  int32_t fontSize() const { return fontSize_; }
  void SetFontSize(int32_t size) { fontSize_ = size < 1 ? 1 : size; }

 private:
  std::string text_;
  int32_t fontSize_ = 40;
};

}  // namespace tilefall::platform
