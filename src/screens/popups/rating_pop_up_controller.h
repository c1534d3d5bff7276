#pragma once
// A rating prompt (the "Rate2" scene: the settings' rate button and the
// after-games rule). One to three stars ask what could be better (feedback
// options, a send button that fades in once one is ticked, then thanks); four or
// five stars open the store page half a second later and close. Nothing of the
// feedback is sent anywhere.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/routine.h"
#include "screens/popups/popup_controller.h"

namespace tilefall {

namespace platform {
class GameObject;
class UILabel;
class UIToggle;
}  // namespace platform

class RateItemView;

class RatingPopUpController : public PopupController {
 public:
  static constexpr const char* kLayout = "rating_popup";
  static constexpr int kStars = 5;
  static constexpr int kOptions = 4;
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kStoreDelay = 0.5f;
  static constexpr float kThanksSeconds = 1.5f;

  // A feedback option: a toggle with a label; its comment is the label's text.
  struct RatingOption {
    platform::UIToggle* toggle = nullptr;
    platform::UILabel* label = nullptr;
    std::string Comment() const;
  };

  std::array<RateItemView*, kStars> rateItem{};
  platform::UILabel* starLabel = nullptr;
  std::vector<RatingOption> listRatingOption;
  platform::GameObject* ratePanel = nullptr;
  platform::GameObject* feedbackPanel = nullptr;
  platform::GameObject* btnSendRating = nullptr;
  platform::GameObject* thankyou = nullptr;
  int32_t currentRate = 0;
  bool isProcessingShowHideButton = false;

  bool Build();
  void OnShown() override;

  void Rating(int32_t n);
  void SendFeedbackClick();
  void RatingClick();
  void ClosePopup() { CloseOnce(); }

  bool feedbackShown() const;
  bool AnyOptionTicked() const;

 protected:
  void OnEnable() override;

 private:
  void ShowFeedbackOptions();
  void OnOptionChanged();
  platform::Routine UpdateSendButton();
  void FadeSendButton(float to);
  void OpenStoreLater();

  platform::GameObject* rateButton_ = nullptr;
};

}  // namespace tilefall
