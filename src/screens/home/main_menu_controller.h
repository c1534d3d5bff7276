#pragma once
// The persistent menu layer ("Menu"): the top bar with lives (and the countdown
// to the next life), diamonds and total stars; the bottom bar with one toggle per
// home panel; the live background and the result background. It keeps its
// numbers current from the message bus, pulses the lives while they run low,
// pops them when they rise, and slides the bars in and out for the visibility
// state scene navigation sets per screen. The top bar also holds the player's
// level (LevelBarInMenu).
//
// Its widgets come from assets/layouts/main_menu.json, loaded under the
// controller's object; the layout's controls call the handlers below by name.
// Sections of the source: Building, Showing, Messages, Lives warning, Menu state,
// Actions.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/messaging/message.h"
#include "core/navigation/main_menu_layer.h"
#include "core/navigation/scenes.h"
#include "platform/routine.h"
#include "platform/screen_stack/screen_controller.h"
#include "platform/seams.h"

namespace tilefall {

class CountUpLabel;
class DiamondFlight;
class LevelBarInMenu;

namespace platform {
class Camera;
class GameObject;
class Layout;
class TweenPosition;
class UIAnimator;
class UILabel;
class UIToggle;
}  // namespace platform

class MainMenuController : public platform::ScreenController, public MainMenuLayer {
 public:
  static constexpr const char* kLayout = "main_menu";
  static constexpr float menubarFloatDistance = 250;
  static constexpr int32_t minMetricDiamonds = 3;
  static constexpr int32_t minMetricLife = 3;
  static constexpr float kBarSlideSeconds = 0.3f;
  static constexpr double kHideAllDeactivateSeconds = 1.0;
  static constexpr double kMusicDelaySeconds = 4.0;
  static constexpr float kPulseSeconds = 0.8f;
  static constexpr float kGainSeconds = 0.5f;

  // What the menu needs from above. Filled by the composition root and tests; a
  // world reset empties them; unset ones are skipped.
  struct Seams {
    std::function<void()> startBackgroundMusic;  // the settings' background music, when allowed
    TILEFALL_SEAMS(MainMenuController, startBackgroundMusic)
  };
  static Seams& GetSeams();

  // Builds the layer's layout under the controller's object (and the menu camera,
  // when given); false when it cannot be loaded.
  bool Build(platform::Camera* camera = nullptr);

  // --- Widgets ---
  platform::GameObject* liveBG = nullptr;
  platform::Camera* menuCamera = nullptr;
  platform::GameObject* topBar = nullptr;
  platform::TweenPosition* tweenTopBar = nullptr;
  platform::GameObject* bottomBar = nullptr;
  platform::TweenPosition* tweenBottomBar = nullptr;
  platform::UILabel* lbLife = nullptr;
  platform::UILabel* lbDiamond = nullptr;
  CountUpLabel* diamondCount = nullptr;  // counts lbDiamond up, ticking, when the balance rises
  DiamondFlight* diamondFlight = nullptr;  // diamonds won flying to lbDiamond, which counts as they land
  platform::UILabel* lbStar = nullptr;
  platform::GameObject* goLifeCountdown = nullptr;
  platform::UILabel* lbLifeCountdown = nullptr;
  std::array<platform::UIToggle*, 3> btns{};  // in GroupHomeSceneType order
  platform::GameObject* mainBackground = nullptr;
  platform::GameObject* resultBackground = nullptr;
  platform::GameObject* glowEffectMP = nullptr;
  std::array<platform::UIAnimator*, 2> lifeAnims{};  // [0] gain effect, [1] warning pulse
  LevelBarInMenu* levelBar = nullptr;  // the player's level in the top bar

  MainMenuState currentState = MainMenuState::ShowAll;
  std::array<std::string, 60> int2string;

  // --- From scene navigation ---
  void SetMenuState(MainMenuState state) override;
  void ResetToggleMainMenu(Scenes scene) override;

  void ShowResultBackground();
  void HideResultBackground();

  // --- Bottom bar and buttons ---
  void OpenSongListUI();
  void OpenSettingtUI();
  void OpenBattleHome();
  void ShowRewardVideo();

  // Takes the bars' resting places again (after the layout was fitted to a new
  // screen size), keeping each bar in or out as it is.
  void FitBars();

  // The countdown text for `seconds` (minutes clamped to "59"), as the label shows it.
  std::string CountdownText(int32_t seconds);
  bool IsPulsing() const;
  // A flight of diamonds holds the counter.
  bool DiamondsInFlight() const;
  platform::Layout* layout() const { return layout_; }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnTimeLifeCountDown(const Message& message);
  void OnLifeChanged(const Message& message);
  void OnDiamondChanged(const Message& message);
  void OnSongRecordChanged(const Message& message);
  void OnPlaySongAction(const Message& message);
  void BuildInt2String();
  void RunLivesWarning(int32_t lives);
  void ShowNumbers();
  void Subscribe(bool on);
  void SlideTop(bool in);
  void SlideBottom(bool in);
  void ActivateLayer();
  void OnBottomToggle(GroupHomeSceneType panel, bool on);
  platform::Routine AfterOneFrame();
  platform::Routine StarsNextFrame();

  platform::Layout* layout_ = nullptr;
  platform::GameObject* addDiamondsButton_ = nullptr;  // where diamonds won by a video fly from
  bool started_ = false;
  bool subscribed_ = false;
  bool pulseStopsAtWrap_ = false;
  float pulseLastTime_ = 0;
  int32_t shownLives_ = 0;
  bool resettingToggles_ = false;
};

}  // namespace tilefall
