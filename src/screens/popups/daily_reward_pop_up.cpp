#include "screens/popups/daily_reward_pop_up.h"

#include <string>

#include "platform/game_object.h"
#include "platform/ui/ui_label.h"
#include "profile/daily_reward_manager.h"
#include "services/ads/ad_helper.h"

namespace tilefall {
namespace {

void Show(platform::UILabel* label, int32_t value, bool visible) {
  if (!label) return;
  label->SetText("+" + std::to_string(value));
  label->gameObject().SetActive(visible);
}

}  // namespace

void DailyRewardPopUp::OnShown() { Refresh(); }

void DailyRewardPopUp::Refresh() {
  const DailyRewardManager& reward = DailyRewardManager::Instance();
  Show(diamondsTodayText, reward.DiamondsToday(), true);
  Show(livesTodayText, reward.LivesToday(), reward.LivesToday() > 0);
  if (tomorrow) tomorrow->SetActive(reward.DiamondsTomorrow() > 0);
  Show(diamondsTomorrowText, reward.DiamondsTomorrow(), true);
  Show(livesTomorrowText, reward.LivesTomorrow(), reward.LivesTomorrow() > 0);
}

void DailyRewardPopUp::Claim() {
  Close();
  DailyRewardManager::Instance().ClaimToday();
  DailyRewardManager::Instance().CheckToday();
}

void DailyRewardPopUp::ClaimX2() {
  AdHelper* ads = AdHelper::Instance();
  if (!ads) return;  // logged by the ad manager; the popup stays open
  // The popup may be gone by the time the video ends; a watched video still pays.
  ads->ShowRewardVideo(RewardType::Custom, [this, popup = gameObject().Weak()] {
    if (auto object = popup.lock(); object && !object->IsDestroyed()) Close();
    DailyRewardManager::Instance().ClaimX2Today();
    DailyRewardManager::Instance().CheckToday();
  });
}

}  // namespace tilefall
