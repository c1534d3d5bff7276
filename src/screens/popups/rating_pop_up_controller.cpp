/*
 * Runs a rating prompt that branches on the stars tapped: one to three bring up the feedback
 * options, four or five lead to the store page. Build binds the widgets, OnEnable clears the
 * choices, and OnShown puts the panels back to their starting state. Ticking an option starts a
 * routine that fades the send button in or out, and pressing that button shows the thanks before
 * the popup closes. closing_ blocks further answers, and isProcessingShowHideButton keeps a second
 * button routine from starting while one runs.
 */
#include "screens/popups/rating_pop_up_controller.h"

#include <iterator>
#include <string>
#include <string_view>

#include "core/config/deployment_settings.h"
#include "platform/device.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/tween/tweens.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/widget.h"
#include "platform/ui/widget_binding.h"
#include "screens/popups/rate_item_view.h"

namespace tilefall {
namespace {

using platform::SetShown;

constexpr std::string_view kStarPaths[] = {"Panel/Rate/Stars/Star1", "Panel/Rate/Stars/Star2", "Panel/Rate/Stars/Star3",
                                           "Panel/Rate/Stars/Star4", "Panel/Rate/Stars/Star5"};
constexpr std::string_view kOptionPaths[] = {"Panel/Feedback/Options/Option0", "Panel/Feedback/Options/Option1",
                                             "Panel/Feedback/Options/Option2", "Panel/Feedback/Options/Option3"};
constexpr std::string_view kOptionTextPaths[] = {
    "Panel/Feedback/Options/Option0/Text", "Panel/Feedback/Options/Option1/Text",
    "Panel/Feedback/Options/Option2/Text", "Panel/Feedback/Options/Option3/Text"};

// Every widget of the rating prompt's layout that the popup drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"Panel/Rate"},
    {"Panel/Feedback"},
    {"Panel/Feedback/Send"},
    {"Panel/Thanks"},
    {"Panel/Rate/StarLabel"},
    {"Panel/Rate/RateButton"},
    {kStarPaths[0]},
    {kStarPaths[1]},
    {kStarPaths[2]},
    {kStarPaths[3]},
    {kStarPaths[4]},
    {kOptionPaths[0]},
    {kOptionPaths[1]},
    {kOptionPaths[2]},
    {kOptionPaths[3]},
    {kOptionTextPaths[0]},
    {kOptionTextPaths[1]},
    {kOptionTextPaths[2]},
    {kOptionTextPaths[3]},
};
// Below each star: its filled picture.
constexpr platform::WidgetPath kStarParts[] = {{"Active"}};

void SetAlpha(platform::GameObject* object, float alpha) {
  if (!object) return;
  if (auto* widget = object->GetComponent<platform::Widget>()) widget->SetAlpha(alpha);
}

// An object without a widget counts as fully opaque.
float Alpha(const platform::GameObject* object) {
  const auto* widget = object ? object->GetComponent<platform::Widget>() : nullptr;
  return widget ? widget->alpha() : 1;
}

}  // namespace

std::string RatingPopUpController::RatingOption::Comment() const { return label ? label->text() : std::string(); }

bool RatingPopUpController::Build() {
  platform::HandlerTable handlers;
  // The items are created further down, so each handler looks its star up at the time of the
  // click.
  for (int i = 1; i <= kStars; ++i) handlers.OnClick("Star" + std::to_string(i), [this, i] { rateItem[i - 1]->Click(); });
  handlers.OnClick("SendFeedbackClick", [this] { SendFeedbackClick(); })
      .OnClick("RatingClick", [this] { RatingClick(); })
      .OnClick("ClosePopup", [this] { ClosePopup(); })
      .OnToggle("OnOptionChanged", [this](bool) { OnOptionChanged(); });
  if (!LoadLayout(kLayout, handlers)) return false;
  const platform::WidgetBinding widgets(*layout_, kWidgets);
  ratePanel = widgets.Object("Panel/Rate");
  feedbackPanel = widgets.Object("Panel/Feedback");
  btnSendRating = widgets.Object("Panel/Feedback/Send");
  thankyou = widgets.Object("Panel/Thanks");
  starLabel = widgets.Get<platform::UILabel>("Panel/Rate/StarLabel");
  static_assert(std::size(kStarPaths) == kStars && std::size(kOptionPaths) == kOptions);
  for (int i = 0; i < kStars; ++i) {
    platform::GameObject* star = widgets.Object(kStarPaths[i]);
    if (!star) return false;
    rateItem[i] = star->AddComponent<RateItemView>();
    rateItem[i]->starActive = widgets.Below(kStarPaths[i], kStarParts).Object("Active");
    rateItem[i]->index = i + 1;
    // A tap acts at once: Rating both lights the stars and picks the branch.
    rateItem[i]->onStarClick = [this](int32_t n) { Rating(n); };
  }
  for (int i = 0; i < kOptions; ++i) {
    RatingOption option{widgets.Get<platform::UIToggle>(kOptionPaths[i]), widgets.Get<platform::UILabel>(kOptionTextPaths[i])};
    // The toggle is required because it is later used without a check; a missing label only makes
    // Comment return an empty string.
    if (!option.toggle) return false;
    listRatingOption.push_back(option);
  }
  rateButton_ = widgets.Object("Panel/Rate/RateButton");
  return ratePanel && feedbackPanel && btnSendRating && thankyou && starLabel;
}

void RatingPopUpController::OnEnable() {
  // Must come first: it clears closing_, and Rating returns early while that is set, which would
  // leave the old stars lit.
  PopupController::OnEnable();
  for (auto& option : listRatingOption) option.toggle->SetIsOn(false);
  if (starLabel) Rating(0);
}

void RatingPopUpController::OnShown() {
  SetShown(ratePanel, true);
  SetShown(rateButton_, true);
  SetShown(feedbackPanel, false);
  SetShown(thankyou, false);
  SetShown(btnSendRating, false);
  // The button starts transparent as well as hidden, so its first fade rises from 0.
  SetAlpha(btnSendRating, 0);
}

bool RatingPopUpController::feedbackShown() const { return feedbackPanel && feedbackPanel->activeSelf(); }

bool RatingPopUpController::AnyOptionTicked() const {
  for (const auto& option : listRatingOption)
    if (option.toggle->isOn()) return true;
  return false;
}

void RatingPopUpController::Rating(int32_t n) {
  if (closing_) return;
  for (int i = 0; i < kStars; ++i) rateItem[i]->SetActive(i < n);
  currentRate = n;
  // Zero is the reset made by OnEnable: it clears the stars and the label and takes neither
  // branch.
  if (n < 1) {
    starLabel->SetText("");
    return;
  }
  starLabel->SetText(platform::Localization::Get("pu_rate_star" + std::to_string(n)));
  // Three stars show the text of "pu_rate_star3" and the options; four show that of
  // "pu_rate_star4" and schedule the store.
  if (n <= 3) {
    ShowFeedbackOptions();
  } else {
    OpenStoreLater();
  }
}

// Opens the store page after kStoreDelay and then closes the popup, whereas RatingClick does both
// immediately.
void RatingPopUpController::OpenStoreLater() {
  Invoke("OpenStore", kStoreDelay, [this] {
    platform::Device::OpenURL(DeploymentSettings::Instance().storeLink);
    CloseOnce();
  });
}

void RatingPopUpController::ShowFeedbackOptions() {
  // Going from two stars to three calls this again; returning here keeps the visible options from
  // fading in a second time.
  if (feedbackShown()) return;
  // The rate button gives way and the options fade in below the stars.
  platform::SetShown(rateButton_, false);
  SetShown(feedbackPanel, true);
  SetAlpha(feedbackPanel, 0);
  // The tween's callback holds the panel object itself and does not reach through the popup.
  platform::GameObject* feedback = feedbackPanel;
  platform::Tweens::Float(0, 1, kFadeSeconds, [feedback](float a) { SetAlpha(feedback, a); }).BindTo(feedback);
}

void RatingPopUpController::OnOptionChanged() {
  // Changes made while the routine runs start no second one, so two fades do not compete over the
  // button; the routine reads the options again before it ends.
  if (isProcessingShowHideButton) return;
  isProcessingShowHideButton = true;
  StartRoutine(UpdateSendButton());
}

void RatingPopUpController::FadeSendButton(float to) {
  platform::GameObject* button = btnSendRating;
  // Starts from the present alpha, so a fade that follows an unfinished one does not jump.
  platform::Tweens::Float(Alpha(button), to, kFadeSeconds, [button](float a) { SetAlpha(button, a); }).BindTo(button);
}

platform::Routine RatingPopUpController::UpdateSendButton() {
  // Waiting a frame lets several toggles changed in the same frame be answered by one fade.
  co_await platform::NextFrame();
  if (AnyOptionTicked()) {
    // The button has to be active before it fades in, as OnShown leaves it hidden.
    SetShown(btnSendRating, true);
    FadeSendButton(1);
  } else {
    FadeSendButton(0);
  }
  co_await platform::WaitForSeconds(kFadeSeconds);
  // Reads the options afresh, since they may have changed during the fade. With none ticked the
  // button is switched off, and SendFeedbackClick then refuses a tap.
  SetShown(btnSendRating, AnyOptionTicked());
  co_await platform::NextFrame();
  isProcessingShowHideButton = false;
}

void RatingPopUpController::SendFeedbackClick() {
  // Needs the send button to be active, which OnShown undoes and UpdateSendButton brings about
  // once an option is ticked.
  if (closing_ || !btnSendRating->activeSelf()) return;
  FadeSendButton(0);
  // Hidden only after kFadeSeconds, so that the fade out can be seen.
  Invoke("HideSend", kFadeSeconds, [this] { SetShown(btnSendRating, false); });
  SetShown(thankyou, true);
  SetAlpha(thankyou, 0);
  platform::GameObject* thanks = thankyou;
  platform::Tweens::Float(0, 1, kFadeSeconds, [thanks](float a) { SetAlpha(thanks, a); }).BindTo(thanks);
  closing_ = true;  // no other answer from here on
  // Calls Close directly: closing_ is already set, so CloseOnce would return false and leave the
  // popup open.
  Invoke("CloseAfterThanks", kThanksSeconds, [this] { Close(true); });
}

void RatingPopUpController::RatingClick() {
  if (closing_) return;
  // Below four stars, including none chosen yet, the button brings up the feedback options and the
  // popup stays open.
  if (currentRate >= 4) {
    platform::Device::OpenURL(DeploymentSettings::Instance().storeLink);
    CloseOnce();
  } else {
    ShowFeedbackOptions();
  }
}

}  // namespace tilefall
