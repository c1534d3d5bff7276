#pragma once
// The scene builders of the home screen ("Music_": its three panels under the
// home screen's controller) and of the persistent menu layer ("Menu": the top
// and bottom bars and the backgrounds), registered with the scene registry so
// the screen stack can open them by name. The composition root calls
// RegisterHomeScenes() once at start-up.
//
// Drawing: the menu's backgrounds are on the Background layer, seen by a camera
// below everything; the home panels are on UI2D, seen by the home camera; the
// bars are on MenuUI, seen by the menu camera above the screens.
namespace tilefall {

namespace platform {
class GameObject;
}  // namespace platform

inline constexpr float kBackgroundCameraDepth = -10;
inline constexpr float kHomeCameraDepth = 0;
inline constexpr float kMenuCameraDepth = 10;

void RegisterHomeScenes();

// Puts `object` and everything below it on `layer`.
void SetLayerRecursively(platform::GameObject& object, int layer);

}  // namespace tilefall
