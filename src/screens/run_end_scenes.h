#pragma once
// The scene builders of the run's end and of the small popups, registered with
// the scene registry so the screen stack opens them by name:
//   "Continue" (Continue), "Finish" (Result), "Notice" (MessageBoxController),
//   "ExitGame" (ExitPopup), "Rate1" (RatePopupNew: adding favourites opens it),
//   "Rate2" (RatingPopUpController: the settings' rate button and the
//   after-games rule), "Reward_" (DailyRewardPopUp), "Survey"
//   (NewDesignUITfPopUp, which no flow opens by itself) and "Pause" (PausePanel,
//   over a run held still).
// The settings panel is not a scene: the home screen builds its SettingUI panel
// with SettingSceneController::Build().
// Each builds a UI root with its own camera (scene_roots.h), adds the controller
// and loads its layout from assets/layouts. A layout that cannot be loaded is
// one logged error naming the file, and the scene copes without it: a popup
// closes at its first frame, the continue offer ends the run, and the result
// pays and stores the run and goes home with the result in the message box.
//
// The composition root calls RegisterRunEndScenes() once at start-up.
namespace tilefall {

inline constexpr const char* kSurveyScene = "Survey";

void RegisterRunEndScenes();

}  // namespace tilefall
