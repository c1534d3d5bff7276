#pragma once
// The game's one facade over the screen stack: scenes and popups by their `Scenes`
// value, the current and previous screen, the menu layer's state for each screen,
// the analytics report of every opening, the interstitial when the result opens,
// and the after-games rating prompt.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/navigation/main_menu_layer.h"
#include "core/navigation/scenes.h"
#include "platform/routine.h"
#include "platform/callback_list.h"
#include "platform/seams.h"
#include "platform/singleton.h"

namespace tilefall {

class SceneManager : public platform::SingletonMono<SceneManager> {
 public:
  static constexpr const char* PLAYERPREF_SHOWRATING = "showRatingInGame";
  static constexpr double kAnimatedOpenSeconds = 0.12;
  static constexpr double kRatingDelaySeconds = 1.5;

  // Scene name -> the menu layer's state while that screen has focus.
  static const std::map<std::string, MainMenuState>& menuStateByScene();

  void Initialize();

  void OpenScene(Scenes scene, std::any data = {}, bool playAnm = false);
  void OnProgressChangeScene(Scenes scene, std::any data = {});
  void OpenPopup(Scenes scene, std::any data = {});
  void CloseScene();
  void LoadMenu();
  void OpenExitConfirmation();
  void SetLoadingVisible(bool visible);
  // The menu layer registers when it first starts, and registers nullptr when it goes.
  void RegisterMenu(MainMenuLayer* menu);

  // Focus report of the stack: remembers the name and adjusts the menu layer.
  void OnSceneOpened(const std::string& sceneName);
  void SetupMainMenu(const std::string& sceneName) { OnSceneOpened(sceneName); }

  void CheckShowRatingInGame();
  platform::Routine CheckShowRatingInGameRoutine();  // waits 1.5 s first

  MainMenuLayer* MainMenu() const { return mainMenu; }
  Scenes CurrentScene() const { return currentScene_; }
  Scenes BeforeScene() const { return beforeScene_; }
  const std::string& LastOpenSceneName() const { return lastOpenSceneName_; }

  // The services above this layer. Filled by the composition root and tests; a
  // world reset empties them; an unset one is skipped.
  using SceneReport = std::function<void(const std::string& sceneName, bool userAction)>;
  struct Seams {
    SceneReport reportOpenScene;               // analytics' open-scene event
    std::function<void()> requestInterstitial;  // the ad manager, as the result opens
    TILEFALL_SEAMS(SceneManager, reportOpenScene, requestInterstitial)
  };
  static Seams& GetSeams();
  // Reports an opening (user action false) to analytics through the seam.
  static void ReportOpenScene(const std::string& sceneName);

  GroupHomeSceneType currentGroupHomeUI = GroupHomeSceneType::None;
  MainMenuLayer* mainMenu = nullptr;
  bool isMenuReady = false;
  bool canChangeScene = true;
  platform::CallbackList<Scenes> onSceneChange;

  int32_t countingEndGame = 0;
  int32_t ratingCondition = 0;
  static constexpr int32_t defaultRatingCondition = 5;
  bool isShow = false;

 protected:
  void OnDestroy() override;

 private:
  platform::Routine OpenSceneAnimated(Scenes scene, std::any data);
  platform::Routine AdjustMenuLayer(std::string sceneName);

  Scenes currentScene_ = Scenes::Control;
  Scenes beforeScene_ = Scenes::Control;
  std::string lastOpenSceneName_;
  uint64_t focusListener_ = 0;
};

}  // namespace tilefall
