/*
 * Registers a builder under a scene name for the run's result and for the small popups. When the
 * registry runs a builder, it makes the root with BuildPopupRoot or BuildScreenRoot, adds the
 * controller to it and calls the controller's Build(), which loads the layout. A failed Build() is
 * logged and the scene stays. Scenes are opened by these names, so registration has to come before
 * the first opening.
 */
#include "screens/run_end_scenes.h"

#include <string>

#include "core/navigation/scenes.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "screens/popups/daily_reward_pop_up.h"
#include "screens/popups/exit_popup.h"
#include "screens/popups/message_box_controller.h"
#include "screens/popups/new_design_ui_tf_pop_up.h"
#include "screens/popups/rate_popup_new.h"
#include "screens/popups/rating_pop_up_controller.h"
#include "screens/runend/continue.h"
#include "screens/runend/result.h"
#include "screens/scene_roots.h"

namespace tilefall {
namespace {

// A scene whose root carries controller T, built by T::Build().
template <typename T>
void RegisterPopup(const std::string& name) {
  // The builder runs after this call has returned, so it holds its own copy of the name; a
  // captured reference would dangle.
  platform::SceneRegistry::Instance().Register(name, [name](platform::Scene& scene) {
    SceneRoot parts = BuildPopupRoot(scene, name);
    if (!parts.root->AddComponent<T>()->Build()) platform::Debug::LogError("Scene \"" + name + "\" has no layout");
  });
}

template <typename T>
void RegisterScreen(const std::string& name) {
  platform::SceneRegistry::Instance().Register(name, [name](platform::Scene& scene) {
    SceneRoot parts = BuildScreenRoot(scene, name);
    if (!parts.root->AddComponent<T>()->Build()) platform::Debug::LogError("Scene \"" + name + "\" has no layout");
  });
}

}  // namespace

void RegisterRunEndScenes() {
  RegisterPopup<Continue>(GetSceneName(Scenes::Continue));
  RegisterScreen<Result>(GetSceneName(Scenes::Finish));
  RegisterPopup<MessageBoxController>(GetSceneName(Scenes::Notice));
  RegisterPopup<ExitPopup>(GetSceneName(Scenes::ExitGame));
  RegisterPopup<RatePopupNew>(GetSceneName(Scenes::Rate1));
  RegisterPopup<RatingPopUpController>(GetSceneName(Scenes::Rate2));
  RegisterPopup<DailyRewardPopUp>(GetSceneName(Scenes::Reward_));
  RegisterPopup<NewDesignUITfPopUp>(kSurveyScene);
}

}  // namespace tilefall
