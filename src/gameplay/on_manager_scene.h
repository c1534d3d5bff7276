#pragma once
// The gameplay scene by name: registered with the scene registry, it is built
// when navigation opens `Scenes::OnManager` with a run request
// (`SceneManager::OpenScene(Scenes::OnManager, RunRequest{song})`): the play field laid out
// in code, with OnControl as its screen controller, which starts the run.
#include "platform/game_object.h"

namespace tilefall {
namespace platform {
class AudioPlayer;
}

class OnControl;
class RunNavigator;

// Lays out the gameplay scene under `root` with its controller. The audio and
// navigator must outlive the scene; without a navigator the run opens its
// screens through scene navigation.
OnControl* BuildOnManagerScene(platform::GameObject* root, platform::AudioPlayer* audio, RunNavigator* navigator = nullptr);

// Registers the builder of the scene "OnManager". The composition root calls it
// once, with the song audio every run uses.
void RegisterOnManagerScene(platform::AudioPlayer* audio, RunNavigator* navigator = nullptr);

}  // namespace tilefall
