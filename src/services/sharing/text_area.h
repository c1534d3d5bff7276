#pragma once
// A label that shows a text with a one-shot animation ("TextAreaShow") and hides
// when the animation ends.
#include <string>

#include "platform/component.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"

namespace tilefall {

class TextArea : public platform::Component {
 public:
  static constexpr const char* kShowClip = "TextAreaShow";

  platform::UILabel* lable = nullptr;

  void Show(const std::string& text);
  void Hide();
  void OnShowCompelete() { Hide(); }

 protected:
  void Start() override;

 private:
  platform::UIAnimator* animator = nullptr;
};

}  // namespace tilefall
