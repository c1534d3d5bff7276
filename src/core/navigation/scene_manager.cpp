/*
 * Opens screens and popups by name on the ScreenStackManager and keeps the persistent menu layer
 * in step with the focused screen. OpenScene reaches OnProgressChangeScene directly or after a
 * wait; there the current scene is recorded and the screen opened. Focus events come back through
 * OnSceneOpened to AdjustMenuLayer, which waits until RegisterMenu has supplied a menu. Initialize
 * must run first, since it adds the focus listener and loads whether the rating popup was already
 * shown.
 */
#include "core/navigation/scene_manager.h"

#include <utility>

#include "core/game_manager.h"
#include "platform/player_prefs.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "core/unwired_seam.h"

namespace tilefall {
namespace {

using platform::ScreenStackManager;

constexpr float kLoadingBackdropAlpha = 0.6f;
constexpr double kLoadingAppearanceDelay = 0.5;

}  // namespace

// The keys are compared with the name a focus event carries, so they must match the screen names
// exactly.
const std::map<std::string, MainMenuState>& SceneManager::menuStateByScene() {
  static const std::map<std::string, MainMenuState> kStates = {
      {"Music_", MainMenuState::ShowAll},
      {"Finish", MainMenuState::ShowBGAndTop},
      {"OnManager", MainMenuState::HideAll},
  };
  return kStates;
}

SceneManager::Seams& SceneManager::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

void SceneManager::ReportOpenScene(const std::string& sceneName) {
  if (SeamWired(GetSeams().reportOpenScene, "SceneManager::Seams::reportOpenScene"))
    GetSeams().reportOpenScene(sceneName, false);
}

void SceneManager::Initialize() {
  menuStateByScene();
  // A repeated Initialize must not add a second listener, or each focus would adjust the menu
  // twice.
  if (focusListener_ == 0) {
    focusListener_ =
        ScreenStackManager::Instance().onSceneFocused.Add([this](const std::string& name) { OnSceneOpened(name); });
  }
  isShow = platform::PlayerPrefs::GetInt(PLAYERPREF_SHOWRATING, 0) == 1;
}

void SceneManager::OnDestroy() {
  // The listener holds `this` and must be removed, unless the stack manager is already gone.
  if (focusListener_ != 0 && ScreenStackManager::IsInstanceValid()) {
    ScreenStackManager::Instance().onSceneFocused.Remove(focusListener_);
  }
  focusListener_ = 0;
}

void SceneManager::OpenScene(Scenes scene, std::any data, bool playAnm) {
  // The direct path neither checks canChangeScene nor raises onSceneChange, so it also works while
  // an animated opening is waiting; that one still opens its scene afterwards.
  if (!playAnm) {
    OnProgressChangeScene(scene, std::move(data));
    return;
  }
  // The request is dropped, not queued.
  if (!canChangeScene) return;  // another animated opening is under way
  canChangeScene = false;
  // Listeners hear of the change before the wait, while currentScene_ still holds the old scene.
  onSceneChange.Invoke(scene);
  StartRoutine(OpenSceneAnimated(scene, std::move(data)));
}

// Parameters are taken by value because the coroutine goes on after OpenScene has returned.
platform::Routine SceneManager::OpenSceneAnimated(Scenes scene, std::any data) {
  co_await platform::WaitForSeconds(kAnimatedOpenSeconds);
  OnProgressChangeScene(scene, std::move(data));
  canChangeScene = true;
}

void SceneManager::OnProgressChangeScene(Scenes scene, std::any data) {
  // Both fields are updated before OpenScreen, so code that runs during the opening already sees
  // the new scene. Opening the same scene twice makes them equal.
  beforeScene_ = currentScene_;
  currentScene_ = scene;
  const std::string name = GetSceneName(scene);
  ScreenStackManager::Instance().OpenScreen(name, std::move(data));
  ReportOpenScene(name);
  if (scene == Scenes::Finish && SeamWired(GetSeams().requestInterstitial, "SceneManager::Seams::requestInterstitial"))
    GetSeams().requestInterstitial();
}

// A popup leaves currentScene_ and beforeScene_ alone, so they go on naming the screen beneath it.
void SceneManager::OpenPopup(Scenes scene, std::any data) {
  const std::string name = GetSceneName(scene);
  ReportOpenScene(name);
  ScreenStackManager::Instance().OpenPopup(name, std::move(data));
}

void SceneManager::CloseScene() { ScreenStackManager::Instance().CloseTop(true); }

void SceneManager::LoadMenu() { ScreenStackManager::Instance().LoadMenuLayer(GetSceneName(Scenes::Menu)); }

void SceneManager::OpenExitConfirmation() { OpenPopup(Scenes::ExitGame); }

void SceneManager::SetLoadingVisible(bool visible) {
  auto& overlay = ScreenStackManager::Instance().loadingOverlay();
  if (visible) {
    overlay.Show(kLoadingBackdropAlpha, 0, kLoadingAppearanceDelay);
  } else {
    overlay.Hide();
  }
}

// Passing null withdraws the menu; adjustments started after that wait for the next registration.
void SceneManager::RegisterMenu(MainMenuLayer* menu) {
  mainMenu = menu;
  isMenuReady = menu != nullptr;
}

void SceneManager::OnSceneOpened(const std::string& sceneName) {
  lastOpenSceneName_ = sceneName;
  StartRoutine(AdjustMenuLayer(sceneName));
}

// The name is a copy because the wait for a menu can last many frames, longer than the caller's
// string.
platform::Routine SceneManager::AdjustMenuLayer(std::string sceneName) {
  while (!isMenuReady || !mainMenu) co_await platform::NextFrame();
  const auto& states = menuStateByScene();
  const auto state = states.find(sceneName);
  if (state == states.end()) co_return;  // popups and other screens leave the menu layer as it is
  mainMenu->SetMenuState(state->second);
  if (currentScene_ == Scenes::Music_) mainMenu->ResetToggleMainMenu(currentScene_);
}

void SceneManager::CheckShowRatingInGame() {
  if (isShow) return;
  // Zero means not chosen yet. The configuration is read on the first counted game and the result
  // kept; a configured value of 0 or less selects the default.
  if (ratingCondition == 0) {
    const int32_t configured = GameManager::Instance().GameConfigs().ratingCondition;
    ratingCondition = configured > 0 ? configured : defaultRatingCondition;
  }
  ++countingEndGame;
  // With a condition of 3, the first two calls only count and the third opens the popup.
  if (countingEndGame >= ratingCondition) {
    OpenPopup(Scenes::Rate2);
    isShow = true;
    // Initialize reads this back into isShow, so the popup does not return after a restart.
    platform::PlayerPrefs::SetInt(PLAYERPREF_SHOWRATING, 1);
    platform::PlayerPrefs::Save();
  }
}

platform::Routine SceneManager::CheckShowRatingInGameRoutine() {
  co_await platform::WaitForSeconds(kRatingDelaySeconds);
  CheckShowRatingInGame();
}

}  // namespace tilefall
