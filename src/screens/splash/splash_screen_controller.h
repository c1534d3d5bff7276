#pragma once
// The splash screen ("FirstLoad"): the logo, the steps' progress, a message line
// for a failing step's localised error and the retry button. Once shown it starts
// the step runner (GameInitializer, on the same object); when every step is done
// it opens the menu layer and the home screen on its song list.
//
// Its widgets come from the layout "splash" (assets/layouts/splash.json), found
// by path below the scene's root: "Splash/Message", "Splash/Retry",
// "Splash/Loading", "Splash/Progress". The retry button calls the handler
// "RetryLastInitialization".
#include <functional>

#include "core/startup/splash_screen_view.h"
#include "platform/routine.h"
#include "platform/screen_stack/screen_controller.h"
#include "platform/tween/tween.h"
#include "platform/ui/handler_table.h"

namespace tilefall {

class GameInitializer;

namespace platform {
class GameObject;
class Layout;
class Scene;
class UILabel;
class UIProgressBar;
}  // namespace platform

class SplashScreenController : public platform::ScreenController, public SplashScreenView {
 public:
  static constexpr const char* kLayoutName = "splash";
  static constexpr double kStartDelay = 0.01;

  // Builds the splash scene: the root object with this controller, the step
  // runner and the layout. Register it under the scene name "FirstLoad".
  static void BuildScene(platform::Scene& scene);

  // The handlers the layout's controls call, by name.
  platform::HandlerTable Handlers();
  // Whether the retry button is offered (shown, not fading out).
  bool retryOffered() const { return retryOffered_; }
  // Takes the widgets from a built layout; false (logged) when one is missing.
  bool Bind(const platform::Layout& layout);

  // SplashScreenView.
  void Initialize() override;
  void ShowLoading() override;
  void ShowMessage(const std::string& message) override;
  void HideMessage() override;
  void ShowRetryButton(const std::string& caption) override;
  void HideRetryButton() override;
  void EnterGame() override { StartGame(); }

  void SplashScreenFinished() { StartGame(); }
  void StartGame();

  // What opens once the steps are done instead of the home screen (the game's
  // --play opens a song's run); empty: the home screen on its song list. Set by
  // the composition root; a world reset empties it.
  static std::function<void()>& FirstScreenOverride();

  void OnShown() override;
  // The back key does not close the first screen.
  void OnKeyBack() override {}

  platform::UILabel* lbMessage = nullptr;
  platform::GameObject* retryButton = nullptr;
  platform::GameObject* loadingContainer = nullptr;
  platform::UIProgressBar* progress = nullptr;
  float durationFadeIn = 0.5f;
  float durationFadeOut = 0.25f;
  GameInitializer* gameInit = nullptr;

 protected:
  void Awake() override;
  void Update() override;

 private:
  platform::Routine StartAfterShown();
  // Fades the widget on `object` from `from` to `to`; hides the object at the end when asked.
  platform::Tween Fade(platform::GameObject* object, float from, float to, float seconds, bool hideAtEnd);

  platform::Tween messageFade_;
  platform::Tween retryFade_;
  platform::UILabel* retryText_ = nullptr;  // the retry button's caption
  bool started_ = false;
  bool entered_ = false;
  bool retryOffered_ = false;  // the retry button is shown and not fading out
};

}  // namespace tilefall
