// The menu layer. Sections: Building, Showing, Messages, Lives warning, Menu
// state, Actions.
#include "screens/home/main_menu_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/messaging/event_manager.h"
#include "core/messaging/message_bus.h"
#include "core/navigation/scene_manager.h"
#include "platform/audio/effect_player.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/singleton_registry.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout.h"
#include "platform/ui/tween_position.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/widget_binding.h"
#include "profile/lives_manager.h"
#include "profile/profile_helper.h"
#include "screens/home/count_up_label.h"
#include "screens/home/diamond_flight.h"
#include "screens/home/group_home_scene_manager.h"
#include "screens/home/level_bar_in_menu.h"
#include "services/ads/ad_helper.h"

namespace tilefall {
namespace {

using platform::GameObject;

using platform::SetShown;

// Every widget of the menu layer's layout that the controller drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"LiveBG"},
    {"Backgrounds/Main"},
    {"Backgrounds/Result"},
    {"TopBar"},
    {"BottomBar"},
    {"TopBar/Lives"},
    {"TopBar/Lives/Icon"},
    {"TopBar/Lives/Count"},
    {"TopBar/Lives/Countdown"},
    {"TopBar/Lives/Countdown/Time"},
    {"TopBar/Diamonds/Count"},
    {"TopBar/Diamonds/Icon"},
    {"TopBar/AddDiamonds"},
    {"TopBar/Stars/Count"},
    {"TopBar/Glow"},
    {"TopBar/Level"},
    {"TopBar/Level/Badge/Number"},
    {"TopBar/Level/Bar"},
    {"BottomBar/Battle"},
    {"BottomBar/Songs"},
    {"BottomBar/Settings"},
};

void SetText(platform::UILabel* label, int32_t value) {
  if (label) label->SetText(std::to_string(value));
}

// Slides a bar between its resting place and one outOffsetY away. The place the layout gave it is
// `to`, so playing forward brings it in and playing back takes it out; a missing bar gets no
// tween, which is checked wherever the tweens are used.
platform::TweenPosition* AddBarTween(GameObject* bar, float outOffsetY) {
  if (!bar) return nullptr;
  auto* tween = bar->AddComponent<platform::TweenPosition>();
  const auto in = bar->localPosition();
  tween->to = in;
  tween->from = {in.x, in.y + outOffsetY, in.z};
  tween->duration = MainMenuController::kBarSlideSeconds;
  tween->ignoreTimeScale = true;  // bars move while a paused game shows its menus
  tween->easing = platform::Ease::OutQuad;
  return tween;
}

// Scales the object: a pop that grows and settles back (gain), a soft beat (pulse).
platform::UIAnimator::Apply Scale(GameObject* target, float amount) {
  // The clip holds a weak handle, so it does nothing once its target is gone. The half sine starts
  // and ends at scale 1: an amount of 0.35 peaks at 1.35 halfway, and -0.25 dips to 0.75.
  return [object = target ? target->Weak() : std::weak_ptr<GameObject>(), amount](float t) {
    auto self = object.lock();
    if (!self) return;
    const float s = 1 + amount * std::sin(t * 3.14159265f);
    self->SetLocalScale({s, s, 1});
  };
}

}  // namespace

MainMenuController::Seams& MainMenuController::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

// --- Building ---

bool MainMenuController::Build(platform::Camera* camera) {
  menuCamera = camera;
  platform::HandlerTable handlers;
  handlers.OnClick("ShowRewardVideo", [this] { ShowRewardVideo(); })
      .OnToggle("OpenBattleHome", [this](bool on) { OnBottomToggle(GroupHomeSceneType::BattleHome, on); })
      .OnToggle("OpenSongListUI", [this](bool on) { OnBottomToggle(GroupHomeSceneType::SongList, on); })
      .OnToggle("OpenSettingtUI", [this](bool on) { OnBottomToggle(GroupHomeSceneType::SettingUI, on); });
  layout_ = platform::Layout::Load(kLayout, gameObject(), handlers);
  if (!layout_) return false;

  const platform::WidgetBinding widgets(*layout_, kWidgets);
  liveBG = widgets.Object("LiveBG");
  mainBackground = widgets.Object("Backgrounds/Main");
  resultBackground = widgets.Object("Backgrounds/Result");
  topBar = widgets.Object("TopBar");
  bottomBar = widgets.Object("BottomBar");
  lbLife = widgets.Get<platform::UILabel>("TopBar/Lives/Count");
  goLifeCountdown = widgets.Object("TopBar/Lives/Countdown");
  lbLifeCountdown = widgets.Get<platform::UILabel>("TopBar/Lives/Countdown/Time");
  lbDiamond = widgets.Get<platform::UILabel>("TopBar/Diamonds/Count");
  if (lbDiamond) {
    // The flight and the messages drive the counter through this one component, which sits on the
    // label's own object. Without the label neither it nor the flight is made.
    diamondCount = lbDiamond->gameObject().AddComponent<CountUpLabel>();
    diamondCount->SetLabel(lbDiamond);
    diamondFlight = DiamondFlight::Create(gameObject(), diamondCount, widgets.Object("TopBar/Diamonds/Icon"));
  }
  addDiamondsButton_ = widgets.Object("TopBar/AddDiamonds");
  lbStar = widgets.Get<platform::UILabel>("TopBar/Stars/Count");
  glowEffectMP = widgets.Object("TopBar/Glow");
  // The player's level and the way to the next one, kept current by the bar itself.
  if (GameObject* level = widgets.Object("TopBar/Level")) {
    levelBar = level->AddComponent<LevelBarInMenu>();
    levelBar->lblLevel = widgets.Get<platform::UILabel>("TopBar/Level/Badge/Number");
    levelBar->lvProgress = widgets.Get<platform::UIProgressBar>("TopBar/Level/Bar");
  }
  // ResetToggleMainMenu uses the GroupHomeSceneType value as the index here, so the order of the
  // slots must match the enum's.
  btns[0] = widgets.Get<platform::UIToggle>("BottomBar/Battle");
  btns[1] = widgets.Get<platform::UIToggle>("BottomBar/Songs");
  btns[2] = widgets.Get<platform::UIToggle>("BottomBar/Settings");

  tweenTopBar = AddBarTween(topBar, menubarFloatDistance);
  tweenBottomBar = AddBarTween(bottomBar, -menubarFloatDistance);
  GameObject* lives = widgets.Object("TopBar/Lives/Icon");
  GameObject* livesCount = lbLife ? &lbLife->gameObject() : nullptr;
  if (GameObject* holder = widgets.Object("TopBar/Lives")) {
    lifeAnims[0] = holder->AddComponent<platform::UIAnimator>();
    lifeAnims[0]->AddClip("DiamondEffectInMainMenu", kGainSeconds, Scale(livesCount, 0.35f));
    lifeAnims[0]->AddClip("minuslifewhenplaysong", kGainSeconds, Scale(livesCount, -0.25f));
    // The pulse has an animator of its own, so a gain or loss clip can play while it beats.
    // Without an icon it sits on the holder, and its clip then scales nothing.
    lifeAnims[1] = (lives ? lives : holder)->AddComponent<platform::UIAnimator>();
    lifeAnims[1]->AddClip("PulsingAnimation", kPulseSeconds, Scale(lives, 0.15f), true);
  }
  return true;
}

void MainMenuController::FitBars() {
  // Refit put each bar at its resting (in view) place.
  for (auto [tween, offset] : {std::pair{tweenTopBar, menubarFloatDistance}, std::pair{tweenBottomBar, -menubarFloatDistance}}) {
    if (!tween) continue;
    const auto in = tween->gameObject().localPosition();
    tween->to = in;
    tween->from = {in.x, in.y + offset, in.z};
    // Sampling at the current factor puts the bar back where its slide stands: a hidden bar goes
    // out of view again, measured from the new resting place.
    tween->Sample(tween->tweenFactor());
  }
}

// --- Showing ---

void MainMenuController::Start() {
  // Once, when the layer is first loaded.
  started_ = true;
  if (tweenTopBar) tweenTopBar->PlayForward();
  if (tweenBottomBar) tweenBottomBar->PlayForward();
  currentState = MainMenuState::ShowAll;
  SceneManager::Instance().RegisterMenu(this);
  SetShown(goLifeCountdown, false);
  BuildInt2String();
  SetShown(glowEffectMP, EventManager::Instance().SocialNotifiable());
  if (GetSeams().startBackgroundMusic) GetSeams().startBackgroundMusic();
}

void MainMenuController::OnEnable() {
  Subscribe(true);
  // Named so that OnDisable can cancel it; a layer hidden before the delay is over starts no music
  // from here.
  Invoke("StartBackgroundMusic", kMusicDelaySeconds, [] {
    if (GetSeams().startBackgroundMusic) GetSeams().startBackgroundMusic();
  });
  StartRoutine(AfterOneFrame());
}

platform::Routine MainMenuController::AfterOneFrame() {
  // The camera keeps its clear flags for this first frame and stops clearing afterwards. Since
  // OnEnable starts this routine, the numbers and the lives warning are brought up to date each
  // time the layer shows.
  co_await platform::NextFrame();
  if (menuCamera) menuCamera->SetClearFlags(platform::CameraClearFlags::Nothing);
  ShowNumbers();
  RunLivesWarning(ProfileHelper::Instance().CurrentLife());
}

void MainMenuController::ShowNumbers() {
  ProfileHelper& profile = ProfileHelper::Instance();
  SetText(lbStar, profile.TotalStars());
  shownLives_ = profile.CurrentLife();
  SetText(lbLife, shownLives_);
  // During a flight the counter belongs to the flight; showing the profile's balance here would
  // give away the total before the diamonds land.
  if (diamondCount && !DiamondsInFlight()) diamondCount->Show(profile.CurrentDiamond());
}

// True during a launch delay as well, so the counter is already held before a diamond can be seen.
bool MainMenuController::DiamondsInFlight() const { return diamondFlight && diamondFlight->flying(); }

void MainMenuController::OnDisable() {
  Subscribe(false);
  CancelInvoke("StartBackgroundMusic");
}

void MainMenuController::OnDestroy() {
  Subscribe(false);
  // Another menu may have registered since; only its own registration is withdrawn.
  if (SceneManager::IsInstanceValid() && SceneManager::Instance().MainMenu() == this)
    SceneManager::Instance().RegisterMenu(nullptr);
}

void MainMenuController::Subscribe(bool on) {
  // Asking for the present state again does nothing, so a handler is never added twice. When the
  // bus is already gone there is nothing to leave, and Instance() is not called.
  if (on == subscribed_ || (!on && !MessageBus::IsInstanceValid())) return;
  subscribed_ = on;
  MessageBus& bus = MessageBus::Instance();
  const auto apply = [&](MessageBusType type, void (MainMenuController::*method)(const Message&)) {
    if (on)
      bus.Subscribe(type, MessageHandler(this, method));
    else
      bus.Unsubscribe(type, MessageHandler(this, method));
  };
  apply(MessageBusType::TimeLifeCountDown, &MainMenuController::OnTimeLifeCountDown);
  apply(MessageBusType::LifeChanged, &MainMenuController::OnLifeChanged);
  apply(MessageBusType::DiamondChanged, &MainMenuController::OnDiamondChanged);
  apply(MessageBusType::SongRecordChanged, &MainMenuController::OnSongRecordChanged);
  apply(MessageBusType::PlaySongAction, &MainMenuController::OnPlaySongAction);
}

// --- Messages ---

void MainMenuController::BuildInt2String() {
  // The table is filled in one go, so a first entry with text means that it is complete.
  if (!int2string[0].empty()) return;
  for (int32_t i = 0; i < 60; ++i) int2string[static_cast<size_t>(i)] = (i < 10 ? "0" : "") + std::to_string(i);
}

// Looks both halves up in the two-digit table: 125 s gives 02:05. At 3725 s the minutes are held
// at 59 while the seconds still run, giving 59:05, and a negative count gives 00:00.
std::string MainMenuController::CountdownText(int32_t seconds) {
  BuildInt2String();
  const int32_t minutes = std::clamp(seconds / 60, 0, 59);  // an hour or more shows 59 minutes
  const int32_t rest = std::clamp(seconds - 60 * (seconds / 60), 0, 59);
  return int2string[static_cast<size_t>(minutes)] + ":" + int2string[static_cast<size_t>(rest)];
}

void MainMenuController::OnTimeLifeCountDown(const Message& message) {
  const int32_t* data = message.DataAs<int32_t>();
  const int32_t seconds = data ? *data : 0;
  if (seconds < 1) {
    SetShown(goLifeCountdown, false);
    return;
  }
  SetShown(goLifeCountdown, true);
  if (lbLifeCountdown) lbLifeCountdown->SetText(CountdownText(seconds));
}

void MainMenuController::OnLifeChanged(const Message&) {
  // The old count is kept to tell a gain from a loss; only a gain plays its clip here, as the clip
  // for a spent life is started by OnPlaySongAction.
  const int32_t before = shownLives_;
  shownLives_ = ProfileHelper::Instance().CurrentLife();
  SetText(lbLife, shownLives_);
  if (shownLives_ > before && lifeAnims[0]) lifeAnims[0]->Play("DiamondEffectInMainMenu");
  RunLivesWarning(shownLives_);
}

void MainMenuController::OnDiamondChanged(const Message&) {
  // Diamonds on their way count the counter on themselves as they land.
  if (diamondCount && !DiamondsInFlight()) diamondCount->CountTo(ProfileHelper::Instance().CurrentDiamond());
}

void MainMenuController::OnSongRecordChanged(const Message&) {
  // The layer can be hidden during the one-frame wait, so the routine checks again after it. A
  // change missed while hidden is picked up by ShowNumbers when the layer shows again.
  if (gameObject().activeInHierarchy()) StartRoutine(StarsNextFrame());
}

platform::Routine MainMenuController::StarsNextFrame() {
  co_await platform::NextFrame();
  if (gameObject().activeInHierarchy()) SetText(lbStar, ProfileHelper::Instance().TotalStars());
}

void MainMenuController::OnPlaySongAction(const Message&) {
  // A free play costs no life, so the loss clip is left out.
  if (LivesManager::IsInstanceValid() && LivesManager::Instance().IsNextPlayFree()) return;
  if (lifeAnims[0]) lifeAnims[0]->Play("minuslifewhenplaysong");
}

// --- Lives warning ---

bool MainMenuController::IsPulsing() const {
  return lifeAnims[1] && lifeAnims[1]->IsPlaying() && lifeAnims[1]->currentClip() == "PulsingAnimation";
}

// Keeps the icon beating while lives are at minMetricLife or below. Above it the beat is not cut
// off: the call only notes the clip's position and leaves the stop to Update. Lives falling again
// before the stop withdraw the request.
void MainMenuController::RunLivesWarning(int32_t lives) {
  if (!lifeAnims[1]) return;
  if (lives > minMetricLife && IsPulsing()) {
    pulseStopsAtWrap_ = true;  // finish the beat under way
    pulseLastTime_ = lifeAnims[1]->normalizedTime();
  } else if (lives <= minMetricLife) {
    pulseStopsAtWrap_ = false;
    if (!IsPulsing()) lifeAnims[1]->Play("PulsingAnimation");
  }
}

void MainMenuController::Update() {
  if (!pulseStopsAtWrap_ || !lifeAnims[1]) return;
  const float now = lifeAnims[1]->normalizedTime();
  if (!IsPulsing() || now < pulseLastTime_) {  // wrapped: the cycle is over
    pulseStopsAtWrap_ = false;
    lifeAnims[1]->Stop();
    // The clip may already have moved into the next beat by now, so the scale is set back to 1 by
    // hand.
    lifeAnims[1]->gameObject().SetLocalScale({1, 1, 1});
    return;
  }
  pulseLastTime_ = now;
}

// --- Menu state ---

void MainMenuController::SlideTop(bool in) {
  if (tweenTopBar) tweenTopBar->Play(in);
}

void MainMenuController::SlideBottom(bool in) {
  if (tweenBottomBar) tweenBottomBar->Play(in);
}

void MainMenuController::ActivateLayer() {
  CancelInvoke("HideLayer");  // a showing state cancels a pending hide
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

// Chooses the slides from the pair of old and new state, so that a bar already in view need not
// slide again: from ShowAll to ShowTopBar only the bottom bar moves. A repeated state returns at
// once. HideAll and ShowBGOnly do not wake a sleeping layer.
void MainMenuController::SetMenuState(MainMenuState next) {
  if (next == currentState) return;
  const MainMenuState from = currentState;
  if (next != MainMenuState::HideAll && next != MainMenuState::ShowBGOnly) ActivateLayer();
  switch (next) {
    case MainMenuState::HideAll:
      SetShown(liveBG, false);
      if (from == MainMenuState::ShowBottomBar) {
        SlideBottom(false);
      } else if (from == MainMenuState::ShowTopBar) {
        SlideTop(false);
      } else {
        SlideTop(false);
        SlideBottom(false);
      }
      // The layer stays active for a while so the bars can slide out. The name lets ActivateLayer
      // cancel the call when a showing state comes first.
      Invoke("HideLayer", kHideAllDeactivateSeconds, [this] { gameObject().SetActive(false); });
      break;
    case MainMenuState::ShowTopBar:
    case MainMenuState::ShowBGAndTop:
      // The two states move the bars alike and differ only in the live background.
      SetShown(liveBG, next == MainMenuState::ShowBGAndTop);
      if (from == MainMenuState::ShowAll) {
        SlideBottom(false);
      } else if (from == MainMenuState::ShowBottomBar) {
        SlideTop(true);
        SlideBottom(false);
      } else {
        SlideTop(true);
      }
      break;
    case MainMenuState::ShowBottomBar:
      SetShown(liveBG, true);
      if (from == MainMenuState::ShowAll) {
        SlideTop(false);
      } else if (from == MainMenuState::ShowTopBar) {
        SlideBottom(true);
        SlideTop(false);
      } else {
        SlideBottom(true);
      }
      break;
    case MainMenuState::ShowAll:
      SetShown(liveBG, true);
      // Only the two single-bar states tell that a bar is already in; from any other state both
      // are sent in.
      if (from != MainMenuState::ShowTopBar) SlideTop(true);
      if (from != MainMenuState::ShowBottomBar) SlideBottom(true);
      break;
    case MainMenuState::ShowBGOnly:
      SetShown(liveBG, true);
      if (from == MainMenuState::ShowTopBar || from == MainMenuState::ShowBGAndTop) {
        if (tweenTopBar) tweenTopBar->ResetToBeginning();
        SlideTop(false);
      } else if (from == MainMenuState::ShowBottomBar) {
        SlideBottom(false);
      } else if (from == MainMenuState::ShowAll) {
        SlideTop(false);
        SlideBottom(false);
      }
      break;
  }
  currentState = next;
}

void MainMenuController::ResetToggleMainMenu(Scenes scene) {
  if (scene != Scenes::Music_) return;
  const auto panel = static_cast<size_t>(SceneManager::Instance().currentGroupHomeUI);
  // A value without a slot returns here, also a negative one, which the cast turns into a very
  // large index. A toggle already on needs nothing.
  if (panel >= btns.size() || !btns[panel] || btns[panel]->isOn()) return;
  // Turning the toggle on comes back through OnBottomToggle; the flag makes that call return, so
  // marking a panel does not start a switch to it.
  resettingToggles_ = true;
  btns[panel]->SetIsOn(true);
  resettingToggles_ = false;
}

void MainMenuController::ShowResultBackground() {
  SetShown(mainBackground, false);
  SetShown(resultBackground, true);
}

void MainMenuController::HideResultBackground() {
  SetShown(mainBackground, true);
  SetShown(resultBackground, false);
}

// --- Actions ---

void MainMenuController::OpenBattleHome() { GroupHomeSceneManager::Instance().OpenPanelAnim(GroupHomeSceneType::BattleHome); }
void MainMenuController::OpenSongListUI() { GroupHomeSceneManager::Instance().OpenPanelAnim(GroupHomeSceneType::SongList); }
void MainMenuController::OpenSettingtUI() { GroupHomeSceneManager::Instance().OpenPanelAnim(GroupHomeSceneType::SettingUI); }

void MainMenuController::OnBottomToggle(GroupHomeSceneType panel, bool on) {
  if (!on || resettingToggles_) return;
  GroupHomeSceneManager& home = GroupHomeSceneManager::Instance();
  // Read before the switch below: OpenPanelAnim clears canChangeScene itself, so afterwards an
  // accepted tap would look dropped too. After a dropped one the toggles are checked 0.14 s later
  // (0.12 + 0.02), when the running switch should have ended.
  const bool dropped = !home.canChangeScene;
  switch (panel) {
    case GroupHomeSceneType::BattleHome: OpenBattleHome(); break;
    case GroupHomeSceneType::SongList: OpenSongListUI(); break;
    case GroupHomeSceneType::SettingUI: OpenSettingtUI(); break;
    case GroupHomeSceneType::None: break;
  }
  // A tap dropped while another switch runs: the toggles follow the panel once it is shown.
  if (dropped)
    Invoke("ResyncToggles", GroupHomeSceneManager::kPanelChangeSeconds + 0.02, [this] { ResetToggleMainMenu(Scenes::Music_); });
}

// The payout is worked out as the difference in balance: 40 before and 45 after send 5 diamonds.
// If nothing was added, Launch refuses the flight.
void MainMenuController::ShowRewardVideo() {
  AdHelper* ads = AdHelper::Instance();
  if (!ads) return;
  // The ad manager pays; the diamonds it paid fly from the button to the counter.
  const int32_t before = ProfileHelper::Instance().CurrentDiamond();
  GameObject* button = addDiamondsButton_;
  // The video can outlast the button, so the callback keeps a weak handle to it and no pointer to
  // the menu; with the button gone, no flight starts.
  ads->ShowRewardVideo(RewardType::Ruby, [before, source = button ? button->Weak() : std::weak_ptr<GameObject>()] {
    if (auto from = source.lock(); from && !from->IsDestroyed())
      DiamondFlight::FlyFrom(from.get(), ProfileHelper::Instance().CurrentDiamond() - before);
  });
}

}  // namespace tilefall
