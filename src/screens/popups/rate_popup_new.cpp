/*
 * Runs a five-star prompt in which tapping a star only marks a choice and the submit button stores
 * it. A tap goes from the layout's handler through RateItemView::Click to OnStarClick and Rating,
 * which redraws the stars and the submit button. OnShown sets the item callbacks and resets the
 * view, so it needs the items that Build made.
 */
#include "screens/popups/rate_popup_new.h"

#include <iterator>
#include <string>
#include <string_view>

#include "core/config/deployment_settings.h"
#include "platform/device.h"
#include "platform/game_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/widget.h"
#include "platform/ui/widget_binding.h"
#include "profile/song_manager.h"
#include "screens/popups/rate_item_view.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {
namespace {

constexpr std::string_view kStarPaths[] = {"Panel/Rate/Stars/Star1", "Panel/Rate/Stars/Star2", "Panel/Rate/Stars/Star3",
                                           "Panel/Rate/Stars/Star4", "Panel/Rate/Stars/Star5"};

// Every widget of the rating prompt's layout that the popup drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"Panel/Rate"},
    {"Panel/Feedback"},
    {"Panel/Rate/Submit"},
    {"Panel/Rate/GotoStore"},
    {kStarPaths[0]},
    {kStarPaths[1]},
    {kStarPaths[2]},
    {kStarPaths[3]},
    {kStarPaths[4]},
};
// Below each star: its filled picture.
constexpr platform::WidgetPath kStarParts[] = {{"Active"}};

}  // namespace

bool RatePopupNew::Build() {
  platform::HandlerTable handlers;
  // i is captured by value, so each handler keeps its own star. The items do not exist yet;
  // rateItem is read only when a click comes.
  for (int i = 1; i <= kStars; ++i) handlers.OnClick("Star" + std::to_string(i), [this, i] { rateItem[i - 1]->Click(); });
  handlers.OnClick("SubmitRating", [this] { SubmitRating(); }).OnClick("Close", [this] { Close(); });
  if (!LoadLayout(kLayout, handlers)) return false;
  const platform::WidgetBinding widgets(*layout_, kWidgets);
  ratePanel = widgets.Object("Panel/Rate");
  feedbackPanel = widgets.Object("Panel/Feedback");
  submitButton = widgets.Object("Panel/Rate/Submit");
  gotoStoreText = widgets.Get<platform::UILabel>("Panel/Rate/GotoStore");
  static_assert(std::size(kStarPaths) == kStars);
  for (int i = 0; i < kStars; ++i) {
    platform::GameObject* star = widgets.Object(kStarPaths[i]);
    if (!star) return false;
    rateItem[i] = star->AddComponent<RateItemView>();
    rateItem[i]->starActive = widgets.Below(kStarPaths[i], kStarParts).Object("Active");
  }
  // The feedback panel is left out of the check because OnShown copes without it.
  built_ = ratePanel && submitButton && gotoStoreText;
  return built_;
}

void RatePopupNew::OnShown() {
  if (!built_) return;  // its layout did not load: it closes at its first frame
  for (int i = 0; i < kStars; ++i) {
    rateItem[i]->index = i + 1;
    rateItem[i]->onStarClick = [this](int32_t index) { OnStarClick(index); };
  }
  gotoStoreText->SetText(platform::Localization::Get("344"));
  // Clears the choice of an earlier showing and hides the submit button until a star is tapped.
  Rating(0);
  ratePanel->SetActive(true);
  if (auto* widget = ratePanel->GetComponent<platform::Widget>()) widget->SetAlpha(1);
  if (feedbackPanel) {
    if (auto* widget = feedbackPanel->GetComponent<platform::Widget>()) widget->SetAlpha(0);
    feedbackPanel->SetActive(false);
  }
}

void RatePopupNew::Rating(int32_t n) {
  // Stars count from 1 and the array from 0: n = 3 lights items 0, 1 and 2, and n = 0 lights none.
  for (int i = 0; i < kStars; ++i) rateItem[i]->SetActive(i < n);
  currentRate = n;
  submitButton->SetActive(n > 0);
}

void RatePopupNew::OnStarClick(int32_t index) {
  if (index != currentRate) Rating(index);
}

void RatePopupNew::SubmitRating() {
  if (closing_ || currentRate <= 0) return;
  SongManager::Instance().SetGameRating(currentRate);
  AnalyticsHelper::Instance().LogSubmitRating(currentRate);
  // Five stars must reach GoToStore with the popup still open, since it returns at once when
  // closing_ is set; it closes the popup itself.
  if (currentRate < kStars) {
    CloseOnce();
  } else {
    GoToStore();
  }
}

void RatePopupNew::GoToStore() {
  if (closing_) return;
  AnalyticsHelper::Instance().LogGotoStoreRating(currentRate);
  platform::Device::OpenURL(DeploymentSettings::Instance().storeLink);
  CloseOnce();
}

// CloseOnce calls Close with an argument, so it does not come back to this overload.
void RatePopupNew::Close() {
  if (!CloseOnce()) return;
  // Stars picked but not submitted are not saved: with four lit and a stored rating of 0, closing
  // stores 1. A rating stored earlier is kept.
  if (SongManager::Instance().GameRating() == 0) SongManager::Instance().SetGameRating(1);
}

}  // namespace tilefall
