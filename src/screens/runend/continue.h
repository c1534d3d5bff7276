#pragma once
// The continue offer ("Continue"), opened over a dead run with the run's
// controller as data. For five seconds it offers to revive the run for diamonds
// (5, 10, 15 for a run's first, second and third offer) or for a rewarded video,
// and shows how many tiles the next star needs. However it closes, the run is told
// exactly once (`OnManager::Continue`); giving up (the button, the back key or the
// countdown running out) then finishes the run, which opens the result.
//
// Too few diamonds, a payment that cannot be saved, or a failed video pause the
// countdown and leave the offer open with the reason shown; the countdown is not
// resumed: the player pays, watches again or gives up.
//
// Widgets come from assets/layouts/continue.json (see Build for the paths).
#include <any>
#include <string>

#include "core/messaging/message.h"
#include "platform/screen_stack/screen_controller.h"

namespace tilefall {

namespace platform {
class GameObject;
class Layout;
class UILabel;
}  // namespace platform

class CountdownView;
class OnManager;
class RecordView;

class Continue : public platform::ScreenController {
 public:
  static constexpr const char* kLayout = "continue";
  static constexpr int kPricePerOffer = 5;
  static constexpr float kCountdownSeconds = 5;
  static constexpr float kCountdownStep = 1;
  static constexpr const char* kPlace = "CONTINUE";
  // Localisation keys of the reasons the offer pauses.
  static constexpr const char* kNotEnoughKey = "pu_not_enough_diamonds";
  static constexpr const char* kVideoFailedKey = "pu_rewardloadfailed_title";
  static constexpr const char* kSaveFailedKey = "er_save_failed";

  CountdownView* countdown = nullptr;
  RecordView* starView = nullptr;
  platform::UILabel* lbSupportiveMessage = nullptr;
  platform::UILabel* lbPriceToContinue = nullptr;
  platform::UILabel* lbDiamonds = nullptr;   // the diamonds the player has
  platform::UILabel* lbPauseReason = nullptr;  // why the countdown stopped
  std::string heart = "heart";
  int priceToContinue = 0;
  bool decisionMade = false;
  OnManager* psGamePlay = nullptr;
  const std::string watchAdText = "continue";

  // Loads the layout under this controller's object; false when it cannot.
  bool Build();
  platform::Layout* layout() const { return layout_; }

  // --- Stack notifications ---
  void OnData(const std::any& data) override { OnSet(data); }
  void OnHidden() override { ReleaseRun(); }
  void OnKeyBack() override { FinishGame(); }

  void OnSet(const std::any& data);
  void StartCountDown();
  void OnDiamondsChanged(const Message& message);

  // --- Buttons ---
  void ContinueGame();
  void WatchRewardVideo();
  void FinishGame();

  // The reason shown while the countdown is paused ("" when it runs).
  const std::string& pauseReason() const { return pauseReason_; }
  bool closing() const { return closing_; }

 protected:
  void OnEnable() override;
  void OnDisable() override { ReleaseRun(); }
  void OnDestroy() override { ReleaseRun(); }

 private:
  void UpdatePrice();
  void PauseWithReason(const std::string& key);
  void CloseOffer(bool animated = true);
  // Tells the run the offer is gone, once; stops the sound and the subscription.
  void ReleaseRun();

  platform::Layout* layout_ = nullptr;
  platform::GameObject* dim_ = nullptr;
  platform::GameObject* panel_ = nullptr;
  std::string pauseReason_;
  bool closing_ = false;
  bool built_ = false;  // the layout loaded with the countdown, the stars and the price
  bool released_ = false;
  bool subscribed_ = false;
};

}  // namespace tilefall
