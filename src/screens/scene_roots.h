#pragma once
// The root object every screen and popup scene of the run's end and the small
// popups is built under: a UI root with its own camera. Screens draw on the UI2D
// layer like the home screen; each popup gets a layer and a camera depth of its
// own by its place in the stack, so a popup over a popup is drawn (and touched)
// above it and no camera draws another popup's widgets.
#include <string>

namespace tilefall {

namespace platform {
class Camera;
class GameObject;
class Scene;
}  // namespace platform

inline constexpr float kScreenCameraDepth = 0;
inline constexpr float kPopupCameraDepth = 20;  // above the menu layer (10) and a run's UI (14)
inline constexpr int kFirstPopupLayer = 16;
inline constexpr int kPopupLayers = 8;

struct SceneRoot {
  platform::GameObject* root = nullptr;
  platform::Camera* camera = nullptr;
};

SceneRoot BuildScreenRoot(platform::Scene& scene, const std::string& name);
SceneRoot BuildPopupRoot(platform::Scene& scene, const std::string& name);

// The popup's opening: its dim background fades in and its panel grows into place.
void PlayPopupShow(platform::GameObject* dim, platform::GameObject* panel);
// The same once every text of `popup` is rasterised: until then (a few frames
// in a window, none headless) the popup is not drawn, so that no frame of its
// opening turns all its texts into pixels at once.
void PlayPopupShowWhenPrepared(platform::GameObject& popup, platform::GameObject* dim, platform::GameObject* panel);

}  // namespace tilefall
