#include "screens/popups/daily_reward_pop_up.h"

#include <string>

#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/ui/widget_binding.h"
#include "profile/profile_helper.h"
#include "platform/render/text_preparation.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_label.h"
#include "profile/daily_reward_manager.h"
#include "screens/home/diamond_flight.h"
#include "services/ads/ad_helper.h"

namespace tilefall {
namespace {

using platform::GameObject;

// Where the diamonds pair sits without lives beside it: its icon and a two- or
// three-digit amount centred in the panel.
constexpr float kDiamondsAloneX = 72;

// Every widget of the daily reward's layout that the popup drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"Panel/Today/Diamonds/Amount"},
    {"Panel/Today/Lives/Amount"},
    {"Panel/Tomorrow"},
    {"Panel/Tomorrow/Diamonds/Amount"},
    {"Panel/Tomorrow/Lives/Amount"},
    {"Panel/Today/Diamonds"},
    {"Panel/Today/Lives"},
    {"Panel/Tomorrow/Diamonds"},
    {"Panel/Tomorrow/Lives"},
    {"Panel/Today/Diamonds/Icon"},
};

// An amount as "+N", shown or hidden.
void ShowAmount(platform::UILabel* label, int32_t value, bool visible) {
  if (label) label->SetText("+" + std::to_string(value));
  platform::SetShown(label, visible);
}

void SetX(platform::GameObject* object, float x) {
  if (!object) return;
  platform::Vector3 position = object->localPosition();
  position.x = x;
  object->SetLocalPosition(position);
}

}  // namespace

bool DailyRewardPopUp::Build() {
  platform::HandlerTable handlers;
  handlers.OnClick("Claim", [this] { Claim(); }).OnClick("ClaimX2", [this] { ClaimX2(); });
  platform::Layout* layout = platform::Layout::Load(kLayout, gameObject(), handlers);
  if (!layout) return false;

  const platform::WidgetBinding widgets(*layout, kWidgets);  diamondsTodayText = widgets.Get<platform::UILabel>("Panel/Today/Diamonds/Amount");
  livesTodayText = widgets.Get<platform::UILabel>("Panel/Today/Lives/Amount");
  tomorrow = widgets.Object("Panel/Tomorrow");
  diamondsTomorrowText = widgets.Get<platform::UILabel>("Panel/Tomorrow/Diamonds/Amount");
  livesTomorrowText = widgets.Get<platform::UILabel>("Panel/Tomorrow/Lives/Amount");
  diamondsToday = widgets.Object("Panel/Today/Diamonds");
  livesToday = widgets.Object("Panel/Today/Lives");
  diamondsTomorrow = widgets.Object("Panel/Tomorrow/Diamonds");
  livesTomorrow = widgets.Object("Panel/Tomorrow/Lives");
  diamondsTodayIcon_ = widgets.Object("Panel/Today/Diamonds/Icon");
  if (diamondsToday) diamondsBesideLivesX_ = diamondsToday->localPosition().x;
  return diamondsTodayText && livesTodayText && tomorrow && diamondsTomorrowText && livesTomorrowText;
}

void DailyRewardPopUp::OnEnable() { platform::TextPreparation::HoldUntilPrepared(gameObject(), nullptr); }

void DailyRewardPopUp::OnShown() { Refresh(); }

void DailyRewardPopUp::Refresh() {
  const DailyRewardManager& reward = DailyRewardManager::Instance();
  ShowDay(diamondsTodayText, livesTodayText, diamondsToday, livesToday, reward.DiamondsToday(), reward.LivesToday());
  platform::SetShown(tomorrow, reward.DiamondsTomorrow() > 0);
  ShowDay(diamondsTomorrowText, livesTomorrowText, diamondsTomorrow, livesTomorrow, reward.DiamondsTomorrow(),
          reward.LivesTomorrow());
}

void DailyRewardPopUp::ShowDay(platform::UILabel* diamondsText, platform::UILabel* livesText,
                               platform::GameObject* diamondsPair, platform::GameObject* livesPair, int32_t diamonds,
                               int32_t lives) const {
  ShowAmount(diamondsText, diamonds, true);
  ShowAmount(livesText, lives, lives > 0);
  platform::SetShown(livesPair, lives > 0);
  SetX(diamondsPair, lives > 0 ? diamondsBesideLivesX_ : kDiamondsAloneX);
}

void DailyRewardPopUp::Claim() {
  if (claimed_) return;
  claimed_ = true;
  PayAndShow([] { DailyRewardManager::Instance().ClaimToday(); });
}

// Pays at once; the diamonds won burst out of the popup's diamonds and fly to the
// counter, and the popup closes once they have left it (at once without a flight).
void DailyRewardPopUp::PayAndShow(void (*pay)()) {
  const int32_t before = ProfileHelper::Instance().CurrentDiamond();
  pay();
  const int32_t won = ProfileHelper::Instance().CurrentDiamond() - before;
  if (!DiamondFlight::FlyFrom(diamondsTodayIcon_ ? diamondsTodayIcon_ : diamondsToday, won)) {
    CloseAndCheck();
    return;
  }
  Invoke("CloseAfterMoment", DiamondFlight::DepartureSeconds(), [this] { CloseAndCheck(); });
}

void DailyRewardPopUp::CloseAndCheck() {
  Close();
  DailyRewardManager::Instance().CheckToday();
}

void DailyRewardPopUp::ClaimX2() {
  if (claimed_) return;
  AdHelper* ads = AdHelper::Instance();
  if (!ads) return;  // logged by the ad manager; the popup stays open
  // The popup may be gone by the time the video ends; a watched video still pays.
  ads->ShowRewardVideo(RewardType::Custom, [this, popup = gameObject().Weak()] {
    if (auto object = popup.lock(); object && !object->IsDestroyed()) {
      if (claimed_) return;
      claimed_ = true;
      PayAndShow([] { DailyRewardManager::Instance().ClaimX2Today(); });
      return;
    }
    DailyRewardManager::Instance().ClaimX2Today();
    DailyRewardManager::Instance().CheckToday();
  });
}

}  // namespace tilefall
