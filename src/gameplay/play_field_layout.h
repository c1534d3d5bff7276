#pragma once
// Lays out the gameplay scene's objects under `root` and hands them, as its
// PlayFieldView, to a new OnManager: note, background and UI cameras, tile
// templates, touch line, start tile and banner, score label, rating effects, the
// wrong-tap marker, star indicators and backgrounds, particles, the loading
// overlay and progress bar.
// Without a navigator the run opens its screens through scene navigation.
#include "platform/game_object.h"

namespace tilefall {
namespace platform {
class AudioPlayer;
}

class OnManager;
class RunNavigator;

OnManager* BuildPlayField(platform::GameObject* root, platform::AudioPlayer* audio, RunNavigator* navigator);

}  // namespace tilefall
