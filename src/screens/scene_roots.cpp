/*
 * Builds the root object, UI root and camera that screens and popups hang under, and plays a
 * popup's opening. Both public builders go through BuildRoot and differ in layer and camera depth.
 * A popup takes these from the current stack size, so its root has to be built before it joins the
 * stack.
 */
#include "screens/scene_roots.h"

#include "core/navigation/project_constants.h"
#include "platform/camera.h"
#include "platform/render/text_preparation.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/widget.h"

namespace tilefall {
namespace {

constexpr float kShowSeconds = 0.18f;
constexpr float kShowStartScale = 0.9f;

SceneRoot BuildRoot(platform::Scene& scene, const std::string& name, int layer, float depth) {
  SceneRoot parts;
  parts.root = scene.CreateObject(name);
  parts.root->SetLayer(layer);
  auto* ui = parts.root->AddComponent<platform::UIRoot>();
  platform::GameObject* cameraObject = parts.root->AddChild(name + "Camera");
  parts.camera = cameraObject->AddComponent<platform::Camera>();
  parts.camera->SetDepth(depth);
  // One bit per layer, so this camera draws the root's own layer and no other.
  parts.camera->SetCullingMask(1 << layer);
  // Clears depth but not colour, which keeps the picture of the cameras below visible behind this
  // one.
  parts.camera->SetClearFlags(platform::CameraClearFlags::Depth);
  // Orthographic size is half the view's height.
  parts.camera->SetOrthographicSize(ui->activeHeight() / 2);
  return parts;
}

}  // namespace

SceneRoot BuildScreenRoot(platform::Scene& scene, const std::string& name) {
  return BuildRoot(scene, name, ProjectConstants::Layers::UI2D, kScreenCameraDepth);
}

SceneRoot BuildPopupRoot(platform::Scene& scene, const std::string& name) {
  // The scenes open below this one (it is not in the stack yet while it is built).
  const auto below = static_cast<int>(platform::ScreenStackManager::Instance().StackSize());
  // Layers are reused after eight popups while depth keeps growing: a stack of 3 gives layer 19
  // and depth 23, a stack of 9 gives layer 17 and depth 29.
  return BuildRoot(scene, name, kFirstPopupLayer + below % kPopupLayers, kPopupCameraDepth + static_cast<float>(below));
}

void PlayPopupShow(platform::GameObject* dim, platform::GameObject* panel) {
  if (dim) {
    if (auto* widget = dim->GetComponent<platform::Widget>()) {
      // The layout's own alpha is the fade's target, so it is read before being zeroed.
      const float alpha = widget->alpha();
      widget->SetAlpha(0);
      platform::Tweens::Float(0, alpha, kShowSeconds, [widget](float a) { widget->SetAlpha(a); }).BindTo(dim);
    }
  }
  if (panel) {
    const auto scale = panel->localScale();
    // Set at once, so the panel is not seen at full size before the tween's first step.
    panel->SetLocalScale({scale.x * kShowStartScale, scale.y * kShowStartScale, scale.z});
    platform::Tweens::Float(kShowStartScale, 1, kShowSeconds, [panel, scale](float s) {
      panel->SetLocalScale({scale.x * s, scale.y * s, scale.z});
    }).SetEase(platform::Ease::OutQuad).BindTo(panel);
  }
}

void PlayPopupShowWhenPrepared(platform::GameObject& popup, platform::GameObject* dim, platform::GameObject* panel) {
  platform::TextPreparation::HoldUntilPrepared(popup, [dim, panel] { PlayPopupShow(dim, panel); });
}

}  // namespace tilefall
