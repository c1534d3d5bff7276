#pragma once
// A rating prompt (the "Rate1" scene, which adding favourites opens): five stars,
// a submit button once a star is chosen, and a close button. Five stars submitted
// go to the store page; fewer only close. Either way the rating is stored as the
// app's rating. Closing without a rating stores 1 the first time, so the
// favourites rule stops asking.
#include <array>
#include <cstdint>

#include "screens/popups/popup_controller.h"

namespace tilefall {

namespace platform {
class GameObject;
class UILabel;
}  // namespace platform

class RateItemView;

class RatePopupNew : public PopupController {
 public:
  static constexpr const char* kLayout = "rate_popup_new";
  static constexpr int kStars = 5;

  platform::GameObject* ratePanel = nullptr;
  std::array<RateItemView*, kStars> rateItem{};
  platform::GameObject* submitButton = nullptr;
  platform::GameObject* feedbackPanel = nullptr;
  platform::UILabel* gotoStoreText = nullptr;
  int32_t currentRate = 0;

  bool Build();
  void OnShown() override;
  void OnKeyBack() override { Close(); }

  void Rating(int32_t n);
  void OnStarClick(int32_t index);
  void SubmitRating();
  void GoToStore();
  // The close button and the back key.
  void Close();

 private:
  bool built_ = false;  // the layout loaded with the stars, the panel and the button
};

}  // namespace tilefall
