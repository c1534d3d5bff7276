#pragma once
// How one view maps world units to output pixels: a camera's rectangle of the
// design screen, or the plain view of the whole design screen centred on the
// world origin that a scene without a camera is drawn through. The renderer
// draws through these views and the state file measures widgets through the
// same numbers, so a rectangle it reports is where the widget is drawn.
#include <optional>

#include "platform/math.h"
#include "platform/render/design_viewport.h"

namespace tilefall::platform {

class Camera;
class GameObject;

struct RenderView {
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // output pixels, top-left origin
  float centreX = 0, centreY = 0;                  // output pixel the eye looks at
  float eyeX = 0, eyeY = 0;                        // world point at the centre
  float pixelsPerUnit = 0;

  // A world point to output pixels (top-left origin).
  Vector2 WorldToOutput(Vector2 world) const {
    return {centreX + (world.x - eyeX) * pixelsPerUnit, centreY - (world.y - eyeY) * pixelsPerUnit};
  }
};

RenderView CameraRenderView(const Camera& camera, const DesignViewport& viewport);
RenderView PlainRenderView(const DesignViewport& viewport);

// The view `object` is seen through on top: the active camera of highest depth in
// its scene whose mask holds its layer, or the plain view when its scene has no
// active camera. None when the scene's cameras do not draw its layer.
std::optional<RenderView> ViewOfObject(const GameObject& object, const DesignViewport& viewport);

}  // namespace tilefall::platform
