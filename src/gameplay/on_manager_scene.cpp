/*
 * Lays out the play field and hands it to a controller on the same root, either directly or
 * through a builder registered under the scene's name.
 */
#include "gameplay/on_manager_scene.h"

#include "core/navigation/scenes.h"
#include "gameplay/on_control.h"
#include "gameplay/on_manager.h"
#include "gameplay/play_field_layout.h"
#include "platform/scene.h"

namespace tilefall {

OnControl* BuildOnManagerScene(platform::GameObject* root, platform::AudioPlayer* audio, RunNavigator* navigator) {
  OnManager* run = BuildPlayField(root, audio, navigator);
  auto* control = root->AddComponent<OnControl>();
  control->gameplay = run;
  return control;
}

void RegisterOnManagerScene(platform::AudioPlayer* audio, RunNavigator* navigator) {
  // The builder keeps copies of the two pointers only, so what they point to must outlive every
  // later opening of the scene.
  platform::SceneRegistry::Instance().Register(GetSceneName(Scenes::OnManager), [audio, navigator](platform::Scene& scene) {
    BuildOnManagerScene(scene.CreateObject(GetSceneName(Scenes::OnManager)), audio, navigator);
  });
}

}  // namespace tilefall
