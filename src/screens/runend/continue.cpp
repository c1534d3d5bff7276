// The continue offer. Sections: Building, Opening and closing, Price, Buttons.
#include "screens/runend/continue.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/messaging/message_bus.h"
#include "core/navigation/scene_manager.h"
#include "gameplay/on_manager.h"
#include "gameplay/run_counters.h"
#include "platform/audio/effect_player.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/widget_binding.h"
#include "profile/level_up_progress.h"
#include "profile/profile_helper.h"
#include "screens/runend/countdown_view.h"
#include "screens/runend/record_view.h"
#include "screens/scene_roots.h"
#include "services/ads/ad_helper.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {
namespace {

constexpr int kHeartSource = 1;  // the effect player's second source
constexpr std::string_view kStarPaths[] = {"Panel/Stars/Star0", "Panel/Stars/Star1", "Panel/Stars/Star2"};

// Every widget of the continue offer's layout that the controller drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"Dim"},
    {"Panel"},
    {"Panel/Countdown"},
    {"Panel/Countdown/Number"},
    {"Panel/Countdown/Ring"},
    {"Panel/Stars"},
    {"Panel/Supportive"},
    {"Panel/Pay/Price"},
    {"Panel/Diamonds/Count"},
    {"Panel/PauseReason"},
    {"Panel/Stars/Star0"},
    {"Panel/Stars/Star1"},
    {"Panel/Stars/Star2"},
};

// Replaces the first occurrence only. Text without `what` comes back unchanged, so a translation
// lacking the placeholder still shows.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  if (const auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// A run whose death sequence waits for the offer's answer.
bool WaitsForOffer(const OnManager* run) {
  return run && run->chart() && run->runState().dead && run->runDeath().deadStatus == DeadStatus::IDLE &&
         !run->isFinishing();
}

}  // namespace

// --- Building ---

bool Continue::Build() {
  platform::HandlerTable handlers;
  handlers.OnClick("ContinueGame", [this] { ContinueGame(); })
      .OnClick("WatchRewardVideo", [this] { WatchRewardVideo(); })
      .OnClick("FinishGame", [this] { FinishGame(); });
  layout_ = platform::Layout::Load(kLayout, gameObject(), handlers);
  if (!layout_) return false;

  const platform::WidgetBinding widgets(*layout_, kWidgets);
  dim_ = widgets.Object("Dim");
  panel_ = widgets.Object("Panel");
  platform::GameObject* ring = widgets.Object("Panel/Countdown");
  if (ring) {
    countdown = ring->AddComponent<CountdownView>();
    countdown->lbCountdown = widgets.Get<platform::UILabel>("Panel/Countdown/Number");
    countdown->spriteCountdown = widgets.Get<platform::UISprite>("Panel/Countdown/Ring");
    if (countdown->spriteCountdown) countdown->spriteCountdown->SetFillMethod(platform::UISprite::FillMethod::Radial360);
  }
  if (platform::GameObject* stars = widgets.Object("Panel/Stars")) {
    starView = stars->AddComponent<RecordView>();
    for (std::string_view star : kStarPaths) starView->recordItem.push_back(widgets.Object(star));
  }
  lbSupportiveMessage = widgets.Get<platform::UILabel>("Panel/Supportive");
  lbPriceToContinue = widgets.Get<platform::UILabel>("Panel/Pay/Price");
  lbDiamonds = widgets.Get<platform::UILabel>("Panel/Diamonds/Count");
  lbPauseReason = widgets.Get<platform::UILabel>("Panel/PauseReason");
  platform::SetShown(lbPauseReason, false);
  built_ = countdown && starView && lbSupportiveMessage && lbPriceToContinue;
  return built_;
}

// --- Opening and closing ---

void Continue::OnEnable() {
  decisionMade = false;
  StartCountDown();
  if (!subscribed_) {
    MessageBus::Instance().Subscribe(MessageBusType::DiamondChanged, MessageHandler(this, &Continue::OnDiamondsChanged));
    subscribed_ = true;
  }
  platform::EffectPlayer::Instance().source(kHeartSource).Play(heart);
  PlayPopupShowWhenPrepared(gameObject(), dim_, panel_);
}

void Continue::StartCountDown() {
  // Restart() ends any earlier countdown first, so calling this again starts over at the full time
  // with a single FinishGame pending.
  if (countdown) countdown->Restart(kCountdownSeconds, kCountdownStep, [this] { FinishGame(); });
}

void Continue::OnSet(const std::any& data) {
  const auto* run = std::any_cast<OnManager*>(&data);
  if (!run || !WaitsForOffer(*run)) {
    Debug::LogError("Continue: opened without a run waiting to continue; closing");
    if (countdown) countdown->Stop();
    closing_ = true;
    released_ = true;  // there is no run to tell
    Close(false);
    return;
  }
  psGamePlay = *run;
  if (!built_) {
    // No offer can be shown (its layout did not load): the run ends as if the
    // countdown had run out, and its result is paid.
    FinishGame();
    return;
  }
  OnDiamondsChanged(Message(MessageBusType::DiamondChanged));
  const RunOutcome outcome = psGamePlay->Outcome();
  if (lbSupportiveMessage)
    lbSupportiveMessage->SetText(Replace(platform::Localization::Get("pu_continue_supportive"), "{0}",
                                         std::to_string(outcome.scoreToNextStar)));
  if (starView) {
    starView->SetVisible(true, 0);
    starView->ShowNumRecord(outcome.nStars + 1);
  }
  AnalyticsHelper::Instance().LogRewardVideoButtonShown(kPlace, watchAdText);
}

void Continue::CloseOffer(bool animated) {
  // Set before the closing animation starts. While it plays, the buttons and the back key return
  // early; otherwise a back key press during it would finish a run that has just been paid for.
  closing_ = true;
  Close(animated);
}

void Continue::ReleaseRun() {
  // Hide, disable and destroy all lead here, and FinishGame calls it too, so repeats must be
  // harmless. The subscription is dropped ahead of the released_ check: an offer refused in OnSet
  // has released_ set already and would otherwise leave a handler pointing at this object. The
  // singletons are tested first because this can also run during teardown.
  if (subscribed_ && MessageBus::IsInstanceValid()) {
    MessageBus::Instance().Unsubscribe(MessageBusType::DiamondChanged,
                                       MessageHandler(this, &Continue::OnDiamondsChanged));
  }
  subscribed_ = false;
  if (released_) return;
  released_ = true;
  closing_ = true;
  if (countdown) countdown->Stop();
  if (platform::EffectPlayer::IsInstanceValid()) platform::EffectPlayer::Instance().source(kHeartSource).Stop();
  if (psGamePlay) psGamePlay->Continue();
}

// --- Price ---

void Continue::OnDiamondsChanged(const Message&) {
  if (lbDiamonds) lbDiamonds->SetText(std::to_string(ProfileHelper::Instance().CurrentDiamond()));
  // After the decision the price stays at what was asked, while the balance above still follows
  // the profile.
  if (decisionMade) return;
  UpdatePrice();
}

// A count of 2 gives 2 * 5 = 10 and the label "x 10"; a count of 0 is raised to 1 and gives 5.
void Continue::UpdatePrice() {
  // The run counts the offer before it opens it; an offer opened outside a run's
  // count is still priced as a first one.
  priceToContinue = std::max(Static::countPSContinuePopup, 1) * kPricePerOffer;
  if (lbPriceToContinue) lbPriceToContinue->SetText("x " + std::to_string(priceToContinue));
}

// The text is kept as well as shown, so the state facts can report the reason even if the layout
// has no label for it. Neither decisionMade nor closing_ changes, so the buttons go on working.
void Continue::PauseWithReason(const std::string& key) {
  if (countdown) countdown->Pause();
  pauseReason_ = platform::Localization::Get(key);
  if (lbPauseReason) {
    lbPauseReason->SetText(pauseReason_);
    lbPauseReason->gameObject().SetActive(true);
  }
}

// --- Buttons ---

void Continue::ContinueGame() {
  if (closing_ || decisionMade || !psGamePlay) return;
  // Priced again here so that the amount compared, charged and logged comes from the current offer
  // count.
  UpdatePrice();
  ProfileHelper& profile = ProfileHelper::Instance();
  const int32_t diamonds = profile.CurrentDiamond();
  if (!profile.RawUserData() || diamonds < priceToContinue) {
    PauseWithReason(kNotEnoughKey);
    return;
  }
  // The payment counts only once it is in the profile file: a revive is not
  // granted on diamonds the next start would give back.
  profile.SetCurrentDiamond(diamonds - priceToContinue);
  // The balance is read back to see that the change took. With 12 diamonds and a price of 10 it
  // must read 2 and the save must succeed; otherwise 12 is put back and decisionMade stays false,
  // so the player can try again.
  if (profile.CurrentDiamond() != diamonds - priceToContinue || !profile.PushUserData()) {
    Debug::LogError("Continue: the payment of " + std::to_string(priceToContinue) +
                    " diamonds could not be saved; the run is not revived");
    profile.SetCurrentDiamond(diamonds);
    PauseWithReason(kSaveFailedKey);
    return;
  }
  // Set only after the save, and before closing, so that a video answering late cannot decide the
  // offer a second time.
  decisionMade = true;
  LevelUpProgress::Instance().OnContinuePurchased(priceToContinue);
  AnalyticsHelper::Instance().LogClickItem("Continue Game");
  if (countdown) countdown->Stop();
  CloseOffer();
}

void Continue::WatchRewardVideo() {
  if (closing_ || decisionMade || !psGamePlay) return;
  AnalyticsHelper::Instance().LogRewardVideoButtonClicked(kPlace, watchAdText);
  // Held while the video plays; it could otherwise run out and finish the run behind it.
  if (countdown) countdown->Pause();
  AdHelper* ads = AdHelper::Instance();
  if (!ads) {
    PauseWithReason(kVideoFailedKey);
    return;
  }
  // The offer may be gone when the ad answers: then nothing happens.
  auto alive = gameObject().Weak();
  // The order matters: closing_ is read through `this`, which is valid only if the object still
  // exists, and && stops before that when it does not.
  auto here = [this, alive] {
    auto object = alive.lock();
    return object && !object->IsDestroyed() && !closing_;
  };
  ads->ShowRewardVideo(
      RewardType::Continue,
      [this, here] {
        // decisionMade also turns away a repeated reward answer, or one that arrives after a
        // payment.
        if (!here() || decisionMade) return;
        decisionMade = true;
        if (countdown) countdown->Stop();
        CloseOffer();
      },
      [this, here] {
        if (here()) PauseWithReason(kVideoFailedKey);
      });
}

void Continue::FinishGame() {
  if (closing_) return;
  AnalyticsHelper::Instance().LogClickItem("Finish Game");
  if (countdown) countdown->Stop();
  OnManager* run = psGamePlay;
  // At once: the revived run must not take a hit while the result is on its way.
  CloseOffer(false);
  ReleaseRun();
  if (!run) return;
  // Through the run, which opens its result once however many ask.
  if (run->HasNavigator()) {
    run->Finish();
  } else {
    SceneManager::Instance().OpenScene(Scenes::Finish, std::any(run), false);
  }
}

}  // namespace tilefall
