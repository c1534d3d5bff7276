/*
 * Turns a camera or the bare design screen into the numbers that map world units to output pixels.
 * ViewOfObject picks the topmost camera for an object and hands it to CameraRenderView, or falls
 * back to PlainRenderView.
 */
#include "platform/render/render_view.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/game_object.h"

namespace tilefall::platform {

RenderView CameraRenderView(const Camera& camera, const DesignViewport& viewport) {
  const Camera::ViewportRect r = camera.rect();
  RenderView v;
  v.clipX = viewport.x + static_cast<int>(std::lround(r.x * viewport.width));
  v.clipW = static_cast<int>(std::lround(r.width * viewport.width));
  v.clipH = static_cast<int>(std::lround(r.height * viewport.height));
  // The camera's rectangle counts y upwards from the bottom, output pixels count down from the
  // top. At viewport height 1000, r.y 0 and r.height 0.25 give clipH 250 and clipY viewport.y +
  // 750.
  v.clipY = viewport.y + viewport.height - static_cast<int>(std::lround(r.y * viewport.height)) - v.clipH;
  v.centreX = v.clipX + v.clipW / 2.0f;
  v.centreY = v.clipY + v.clipH / 2.0f;
  const Vector3 eye = camera.gameObject().position();
  v.eyeX = eye.x;
  v.eyeY = eye.y;
  const float height = camera.orthographicHeight();
  // A height of 0 or less gives scale 0, which DrawView takes as nothing to draw.
  v.pixelsPerUnit = height > 0 ? v.clipH / height : 0;
  return v;
}

RenderView PlainRenderView(const DesignViewport& viewport) {
  RenderView v;
  v.clipX = viewport.x;
  v.clipY = viewport.y;
  v.clipW = viewport.width;
  v.clipH = viewport.height;
  v.centreX = viewport.x + viewport.width / 2.0f;
  v.centreY = viewport.y + viewport.height / 2.0f;
  v.pixelsPerUnit = static_cast<float>(viewport.height) / static_cast<float>(std::max(1, viewport.designHeight));
  return v;
}

std::optional<RenderView> ViewOfObject(const GameObject& object, const DesignViewport& viewport) {
  const Camera* top = nullptr;
  bool sceneHasCamera = false;
  for (const Camera* camera : Camera::allCameras()) {
    if (!camera->isActiveAndEnabled() || camera->gameObject().scene() != object.scene()) continue;
    sceneHasCamera = true;
    // On equal depth the later camera wins, as SceneRenderer::Draw paints it later.
    if (camera->DrawsLayer(object.layer()) && (!top || camera->depth() >= top->depth())) top = camera;
  }
  if (top) return CameraRenderView(*top, viewport);
  if (sceneHasCamera) return std::nullopt;
  return PlainRenderView(viewport);
}

}  // namespace tilefall::platform
