#pragma once
// Controller of the daily reward popup ("Reward_"). Shows today's diamonds and
// lives and, when there is one, tomorrow's reward. `Claim` (the button and the
// back key) takes the single reward; `ClaimX2` takes doubled diamonds after a
// watched rewarded video, and leaves the popup open when the video is not watched.
// A day without lives hides its heart and number and shows its diamonds alone
// in the middle. A claim pays at once and the diamonds won fly from the popup
// to the top bar's counter (diamond_flight.h): the popup stays until they have
// left it, its answers done. Build() loads assets/layouts/daily_reward.json and binds the
// labels, their groups, the `tomorrow` group and the two buttons; labels and
// groups left unbound are skipped.
#include <cstdint>

#include "platform/screen_stack/screen_controller.h"

namespace tilefall {

namespace platform {
class GameObject;
class UILabel;
}  // namespace platform

class DailyRewardPopUp : public platform::ScreenController {
 public:
  static constexpr const char* kLayout = "daily_reward";

  platform::UILabel* diamondsTodayText = nullptr;
  platform::UILabel* livesTodayText = nullptr;
  platform::UILabel* diamondsTomorrowText = nullptr;
  platform::UILabel* livesTomorrowText = nullptr;
  platform::GameObject* tomorrow = nullptr;
  // Each day's icon-and-number pairs.
  platform::GameObject* diamondsToday = nullptr;
  platform::GameObject* livesToday = nullptr;
  platform::GameObject* diamondsTomorrow = nullptr;
  platform::GameObject* livesTomorrow = nullptr;

  bool Build();
  void OnShown() override;
  // Not drawn until its texts are rasterised (a few frames in a window).
  void OnEnable() override;
  void OnKeyBack() override { Claim(); }

  void Claim();
  void ClaimX2();

 private:
  void PayAndShow(void (*pay)());
  void CloseAndCheck();
  void Refresh();
  void ShowDay(platform::UILabel* diamondsText, platform::UILabel* livesText, platform::GameObject* diamondsPair,
               platform::GameObject* livesPair, int32_t diamonds, int32_t lives) const;

  platform::GameObject* diamondsTodayIcon_ = nullptr;  // where today's diamonds fly from
  float diamondsBesideLivesX_ = 0;  // the layout's place for diamonds next to lives
  bool claimed_ = false;  // a second answer (double tap, back key) pays nothing
};

}  // namespace tilefall
