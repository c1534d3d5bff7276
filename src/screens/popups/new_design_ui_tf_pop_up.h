#pragma once
// The three-answer survey ("Survey"): a few pages the player can swipe through,
// a dot per page (the centred page's dot is switched on), and three answers
// (yes, so-so, no) that are reported to analytics and close the popup.
#include <vector>

#include "screens/popups/popup_controller.h"

namespace tilefall {

namespace platform {
class UIScrollList;
class UIToggle;
}  // namespace platform

class NewDesignUITfPopUp : public PopupController {
 public:
  static constexpr const char* kLayout = "survey_popup";
  static constexpr int kPages = 3;

  platform::UIScrollList* pages = nullptr;
  std::vector<platform::UIToggle*> listToggle;

  bool Build();
  void OnPageCentered(int page);

  void YesTap();
  void SosoTap();
  void NoTap();
  void ClosePopUp() { CloseOnce(); }

 private:
  void Answer(const char* survey);
};

}  // namespace tilefall
