#include "screens/run_end_scenes.h"

#include <string>

#include "core/navigation/scenes.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "screens/popups/daily_reward_pop_up.h"
#include "screens/popups/exit_popup.h"
#include "screens/popups/message_box_controller.h"
#include "screens/popups/new_design_ui_tf_pop_up.h"
#include "screens/popups/rate_popup_new.h"
#include "screens/popups/rating_pop_up_controller.h"
#include "screens/popups/unbuilt_popup_closer.h"
#include "gameplay/run_pause.h"
#include "screens/runend/continue.h"
#include "screens/runend/pause_panel.h"
#include "screens/runend/result.h"
#include "screens/scene_roots.h"

namespace tilefall {
namespace {

// A scene whose root carries controller T, built by T::Build(). A layout that
// does not load was logged by its reader, naming the file; the scene copes
// without it: a popup closes, the continue offer ends the run, the result pays
// and stores the run and goes home.
template <typename T>
void RegisterPopup(const std::string& name) {
  platform::SceneRegistry::Instance().Register(name, [name](platform::Scene& scene) {
    SceneRoot parts = BuildPopupRoot(scene, name);
    auto* popup = parts.root->AddComponent<T>();
    if (!popup->Build()) parts.root->AddComponent<UnbuiltPopupCloser>(*popup);
  });
}

// The continue offer ends the run itself when it cannot be shown.
void RegisterOffer(const std::string& name) {
  platform::SceneRegistry::Instance().Register(name, [name](platform::Scene& scene) {
    BuildPopupRoot(scene, name).root->AddComponent<Continue>()->Build();
  });
}

template <typename T>
void RegisterScreen(const std::string& name) {
  platform::SceneRegistry::Instance().Register(name, [name](platform::Scene& scene) {
    SceneRoot parts = BuildScreenRoot(scene, name);
    parts.root->AddComponent<T>()->Build();
  });
}

}  // namespace

void RegisterRunEndScenes() {
  RegisterOffer(GetSceneName(Scenes::Continue));
  RegisterScreen<Result>(GetSceneName(Scenes::Finish));
  RegisterPopup<MessageBoxController>(GetSceneName(Scenes::Notice));
  RegisterPopup<ExitPopup>(GetSceneName(Scenes::ExitGame));
  RegisterPopup<RatePopupNew>(GetSceneName(Scenes::Rate1));
  RegisterPopup<RatingPopUpController>(GetSceneName(Scenes::Rate2));
  RegisterPopup<DailyRewardPopUp>(GetSceneName(Scenes::Reward_));
  RegisterPopup<NewDesignUITfPopUp>(kSurveyScene);
  RegisterPopup<PausePanel>(kPausePanelScene);
}

}  // namespace tilefall
