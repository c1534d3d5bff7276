/*
 * Builds the first scene and shows the progress and failures of the start-up steps that
 * GameInitializer runs on the same object. OnShown starts those steps once after a short delay,
 * Update copies their progress to the bar every frame, and the steps report back through the
 * SplashScreenView methods, which fade the message and the retry button in and out. StartGame then
 * leaves for the menu, also just once. Three flags hold the state: started_, entered_ and
 * retryOffered_.
 */
#include "screens/splash/splash_screen_controller.h"

#include "core/navigation/scene_manager.h"
#include "core/navigation/scenes.h"
#include "core/startup/game_initializer.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/scene.h"
#include "platform/singleton_registry.h"
#include "platform/tween/tween_runner.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/widget.h"
#include "platform/ui/widget_binding.h"
#include "profile/song_manager.h"
#include "screens/scene_roots.h"

namespace tilefall {
namespace {

using platform::GameObject;

// Every widget of the splash screen's layout that the controller drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"Message"},
    {"Retry"},
    {"Loading"},
    {"Progress"},
    {"Retry/Text"},
};

void SetAlpha(GameObject* object, float alpha) {
  if (!object) return;
  if (auto* widget = object->GetComponent<platform::Widget>()) widget->SetAlpha(alpha);
}

}  // namespace

// The controller is added before the layout loads because the layout's handlers capture it, and
// Initialize comes after Bind because it hides widgets that Bind has found.
void SplashScreenController::BuildScene(platform::Scene& scene) {
  // A camera of its own, as every screen: the layout's units are the UI root's,
  // whatever resolution the cameras keep.
  GameObject* root = BuildScreenRoot(scene, GetSceneName(Scenes::FirstLoad)).root;
  auto* controller = root->AddComponent<SplashScreenController>();
  if (platform::Layout* layout = platform::Layout::Load(kLayoutName, *root, controller->Handlers())) {
    controller->Bind(*layout);
  }
  controller->Initialize();
}

platform::HandlerTable SplashScreenController::Handlers() {
  platform::HandlerTable handlers;
  handlers.OnClick("RetryLastInitialization", [this] {
    // One retry per failure: a press while the button fades out does nothing.
    if (!retryOffered_ || !gameInit) return;
    gameInit->RetryLastInitialization();
  });
  return handlers;
}

// The retry caption is left out of the result: without it the button still works and
// ShowRetryButton skips the text.
bool SplashScreenController::Bind(const platform::Layout& layout) {
  const platform::WidgetBinding widgets(layout, kWidgets);
  lbMessage = widgets.Get<platform::UILabel>("Message");
  retryButton = widgets.Object("Retry");
  loadingContainer = widgets.Object("Loading");
  progress = widgets.Get<platform::UIProgressBar>("Progress");
  retryText_ = widgets.Get<platform::UILabel>("Retry/Text");
  return lbMessage && retryButton && loadingContainer && progress;
}

// Reuses a step runner already on the object, and gives it this view before OnShown can start the
// steps.
void SplashScreenController::Awake() {
  gameInit = gameObject().GetComponent<GameInitializer>();
  if (!gameInit) gameInit = gameObject().AddComponent<GameInitializer>();
  gameInit->splashScreen = this;
}

void SplashScreenController::OnShown() {
  platform::SetShown(retryButton, false);
  retryOffered_ = false;
  if (started_) return;  // shown again after a popup: the steps already run
  // Set before the routine starts, so the steps are not started again while it still waits out
  // kStartDelay.
  started_ = true;
  StartRoutine(StartAfterShown());
}

platform::Routine SplashScreenController::StartAfterShown() {
  co_await gameInit->pauses().For(kStartDelay);
  gameInit->StartInitData();
}

void SplashScreenController::Update() {
  if (progress && gameInit) progress->SetValue(gameInit->Progress());
}

// --- What the steps show ---

platform::Tween SplashScreenController::Fade(GameObject* object, float from, float to, float seconds, bool hideAtEnd) {
  // Applied at once, so an object just activated for a fade-in does not show its old alpha until
  // the tween's first step.
  SetAlpha(object, from);
  // The callbacks hold a weak reference because the object may be destroyed while the tween runs;
  // they then do nothing.
  auto weak = object->Weak();
  platform::Tween tween = platform::TweenRunner::Instance().NewValue<float>(
      from, to, seconds, [weak](float alpha) {
        if (auto o = weak.lock()) SetAlpha(o.get(), alpha);
      });
  // Fades keep running when the time scale is 0.
  tween.SetIgnoreTimeScale(true).BindTo(object);
  if (hideAtEnd) {
    tween.OnComplete([weak] {
      if (auto o = weak.lock()) o->SetActive(false);
    });
  }
  return tween;
}

void SplashScreenController::Initialize() {
  // Both fades stop before the widgets are hidden, so neither goes on changing them afterwards.
  messageFade_.Kill();
  retryFade_.Kill();
  platform::SetShown(lbMessage, false);
  platform::SetShown(retryButton, false);
  retryOffered_ = false;
}

void SplashScreenController::ShowLoading() {
  platform::SetShown(loadingContainer, true);
}

void SplashScreenController::ShowMessage(const std::string& message) {
  if (!lbMessage) {
    Debug::LogWarning("The splash screen has no message line for: " + message);
    return;
  }
  lbMessage->SetText(message);
  lbMessage->gameObject().SetActive(true);
  // Two fades on one widget would fight over its alpha, and a fade-out still running would hide
  // the new message when it ended. Each show and hide therefore kills the earlier fade first.
  messageFade_.Kill();
  messageFade_ = Fade(&lbMessage->gameObject(), 0, 1, durationFadeIn, false);
}

void SplashScreenController::HideMessage() {
  if (!lbMessage) return;
  messageFade_.Kill();
  messageFade_ = Fade(&lbMessage->gameObject(), 1, 0, durationFadeOut, true);
}

void SplashScreenController::ShowRetryButton(const std::string& caption) {
  if (!retryButton) return;
  if (retryText_) retryText_->SetText(caption);
  retryButton->SetActive(true);
  // From here the click handler accepts presses, even while the button is still fading in.
  retryOffered_ = true;
  retryFade_.Kill();
  retryFade_ = Fade(retryButton, 0, 1, durationFadeIn, false);
}

void SplashScreenController::HideRetryButton() {
  // Cleared ahead of the early return and the fade, so presses are refused during the 0.25 s in
  // which the button is still visible.
  retryOffered_ = false;
  if (!retryButton || !retryButton->activeSelf()) return;
  retryFade_.Kill();
  retryFade_ = Fade(retryButton, 1, 0, durationFadeOut, true);
}

// --- Into the game ---

std::function<void()>& SplashScreenController::FirstScreenOverride() {
  static platform::WorldScoped<std::function<void()>> override;
  return override.get();
}

void SplashScreenController::StartGame() {
  // EnterGame and SplashScreenFinished both lead here, and a second call must not load the menu
  // and the first song again.
  if (entered_) return;
  entered_ = true;
  SceneManager& scenes = SceneManager::Instance();
  scenes.LoadMenu();
  SongManager::Instance().LoadFirstSong();
  // The override replaces only the opening of the home screen; the menu and the first song are
  // loaded either way, before it runs.
  if (const auto& first = FirstScreenOverride()) {
    first();
    return;
  }
  scenes.OpenScene(Scenes::Music_, GroupHomeSceneType::SongList, false);
}

}  // namespace tilefall
