#pragma once
// An orthographic camera on a scene object. It looks at the world around its
// object's position, `orthographicSize` units above and below it, and as wide as
// the screen's aspect makes it. Screen points are in pixels of the design screen
// (1080 x 1920 unless set otherwise) with the origin at the bottom-left; viewport
// points run from (0, 0) at the bottom-left to (1, 1) at the top-right.
//
// Enabled cameras on active objects are kept in a list ordered by depth (lowest
// first, cameras of equal depth in the order they were enabled): the renderer
// draws them in that order.
#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace tilefall::platform {

enum class CameraClearFlags {
  Skybox,      // clear to the background colour (there is no sky box: same as SolidColor)
  SolidColor,  // clear to the background colour
  Depth,       // keep the colours, only the depth order starts afresh
  Nothing,     // keep the previous picture
};

class Camera : public Component {
 public:
  static constexpr int kDesignScreenWidth = 1080;
  static constexpr int kDesignScreenHeight = 1920;

  // The screen every camera draws to, in pixels. Headless runs keep the design size.
  static int screenWidth();
  static int screenHeight();
  // Sizes below one pixel are refused with a logged error.
  static void SetScreenSize(int width, int height);

  // Enabled cameras of active objects by depth; the list lives until the next change.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  ~Camera() override;

  // Half the visible height, in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  // The whole visible height, in world units (twice the orthographic size).
  float orthographicHeight() const { return orthographicSize_ * 2; }
  void SetOrthographicHeight(float height) { orthographicSize_ = height / 2; }
  // Width over height of the screen.
  // Width over height of the camera's part of the screen.
  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // The part of the screen this camera draws into, in viewport units of the whole
  // screen (x, y from the bottom-left, width, height); the whole screen by default.
  struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
    constexpr bool operator==(const ViewportRect&) const = default;
  };
  ViewportRect rect() const { return rect_; }
  // Kept within the screen; an empty rectangle draws nothing.
  void SetRect(ViewportRect rect);

  float depth() const { return depth_; }
  void SetDepth(float depth);
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  // Layers this camera draws, one bit per layer (all by default).
  int32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(int32_t mask) { cullingMask_ = mask; }
  bool DrawsLayer(int layer) const;

  // Conversions. Viewport points are relative to the camera's rectangle, screen
  // points to the whole screen. Screen and viewport points carry z unchanged as
  // the distance from the camera; world points get z = camera z + that distance.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void SortRegistered();

  float orthographicSize_ = kDesignScreenHeight / 2.0f;
  ViewportRect rect_{};
  float depth_ = 0;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color backgroundColor_{0.07f, 0.08f, 0.15f, 1};
  int32_t cullingMask_ = -1;
  uint64_t enableOrder_ = 0;  // ties between equal depths
};

}  // namespace tilefall::platform
