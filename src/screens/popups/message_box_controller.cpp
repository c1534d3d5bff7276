/*
 * Turns the data the popup is opened with into a message and up to two buttons, and runs the
 * action of the answer chosen. Build binds the widgets that OnData fills; OnData reduces either
 * kind of data to data_, which the click handlers read later. Every way out goes through
 * CloseOnce, so only the first answer has an effect.
 */
#include "screens/popups/message_box_controller.h"

#include <vector>

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/widget.h"
#include "platform/ui/widget_binding.h"
#include "services/ads/ad_helper.h"

namespace tilefall {
namespace {

using platform::SetShown;

// Every widget of the message box's layout that the popup drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"Panel/Message"},
    {"Panel/Buttons/Yes"},
    {"Panel/Buttons/Yes/Text"},
    {"Panel/Buttons/No"},
    {"Panel/Buttons/No/Text"},
};

}  // namespace

bool MessageBoxController::Build() {
  platform::HandlerTable handlers;
  handlers.OnClick("OnYesClick", [this] { OnYesClick(); })
      .OnClick("OnNoClick", [this] { OnNoClick(); })
      .OnClick("OnBackgroundClick", [this] { OnBackgroundClick(); });
  if (!LoadLayout(kLayout, handlers)) return false;

  const platform::WidgetBinding widgets(*layout_, kWidgets);
  lbMessage = widgets.Get<platform::UILabel>("Panel/Message");
  btnYes = widgets.Object("Panel/Buttons/Yes");
  lbYes = widgets.Get<platform::UILabel>("Panel/Buttons/Yes/Text");
  btnNo = widgets.Object("Panel/Buttons/No");
  lbNo = widgets.Get<platform::UILabel>("Panel/Buttons/No/Text");
  return lbMessage && btnYes && lbYes && btnNo && lbNo;
}

void MessageBoxController::OnData(const std::any& data) {
  if (const auto* model = std::any_cast<MessageBoxDataModel>(&data)) {
    data_ = *model;
  } else if (const auto* notice = std::any_cast<AdNoticeData>(&data)) {
    // A notice has one answer: this constructor sets the style OK, which leaves the no button
    // hidden.
    data_ = MessageBoxDataModel(notice->message, notice->messageYes, notice->OnYesButtonClicked);
  } else {
    Debug::LogError("Notice: opened without a message; closing");
    CloseOnce(false);
    return;
  }
  if (lbMessage && !data_.message.empty()) lbMessage->SetText(data_.message);
  // With the style OK and both texts filled only the yes button shows; YES_NO with an empty
  // messageNo gives the same result.
  const bool yes = data_.style != PopUpStyle::NONE && !data_.messageYes.empty();
  const bool no = data_.style == PopUpStyle::YES_NO && !data_.messageNo.empty();
  SetShown(btnYes, yes);
  SetShown(btnNo, no);
  if (yes && lbYes) lbYes->SetText(data_.messageYes);
  if (no && lbNo) lbNo->SetText(data_.messageNo);
  // Must follow the SetShown calls, because the layout counts only the buttons that are active.
  LayOutButtons();
}

// The shown buttons side by side, centred: the no button left of the yes button.
void MessageBoxController::LayOutButtons() {
  std::vector<platform::GameObject*> shown;
  for (platform::GameObject* button : {btnNo, btnYes})
    if (button && button->activeSelf()) shown.push_back(button);
  float total = 0;
  for (auto* b : shown) total += b->GetComponent<platform::Widget>()->width();
  // Two buttons 200 wide give 400 + 48 = 448, so x starts at -224 and the centres land at -124 and
  // 124; a single one lands at 0. The cast comes before the subtraction because size() is unsigned
  // and would wrap at zero buttons.
  total += kButtonSpacing * (static_cast<float>(shown.size()) - 1);
  float x = -total / 2;
  for (auto* b : shown) {
    const float w = b->GetComponent<platform::Widget>()->width();
    auto p = b->localPosition();
    b->SetLocalPosition({x + w / 2, p.y, p.z});
    x += w + kButtonSpacing;
  }
}

void MessageBoxController::OnYesClick() {
  if (!CloseOnce()) return;
  // The call runs on a copy, so the action may change data_ while it runs.
  if (auto call = data_.OnYesButtonClicked) call();
}

void MessageBoxController::OnNoClick() {
  if (!CloseOnce()) return;
  if (auto call = data_.OnNoButtonClicked) call();
}

void MessageBoxController::OnBackgroundClick() {
  if (data_.style == PopUpStyle::NONE) CloseOnce();
}

}  // namespace tilefall
