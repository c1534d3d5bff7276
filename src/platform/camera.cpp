/*
 * Converts points between world, viewport and screen, and keeps the enabled cameras sorted for
 * drawing. Viewport space is the hub: world to screen and back are each two conversions chained
 * through it, so a change to one conversion needs the same change in its inverse. The screen size
 * and the camera list sit in one shared registry, which OnEnable, OnDisable, SetDepth and the
 * destructor keep up to date.
 */
#include "platform/camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/singleton.h"

namespace tilefall::platform {
namespace {

// Screen size and the enabled cameras; a world reset brings back the design screen.
struct CameraRegistry : Singleton<CameraRegistry> {
  int screenWidth = Camera::kDesignScreenWidth;
  int screenHeight = Camera::kDesignScreenHeight;
  std::vector<Camera*> cameras;  // sorted by depth, then by enable order
  uint64_t nextEnableOrder = 1;
};

}  // namespace

int Camera::screenWidth() { return CameraRegistry::Instance().screenWidth; }
int Camera::screenHeight() { return CameraRegistry::Instance().screenHeight; }

void Camera::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) {
    Debug::LogError("Screen size " + std::to_string(width) + "x" + std::to_string(height) +
                    " refused: both sides must be at least one pixel");
    return;
  }
  auto& registry = CameraRegistry::Instance();
  registry.screenWidth = width;
  registry.screenHeight = height;
}

const std::vector<Camera*>& Camera::allCameras() { return CameraRegistry::Instance().cameras; }

Camera::~Camera() {
  // A camera may outlive the registry, and then there is no list to leave.
  if (!CameraRegistry::IsInstanceValid()) return;
  auto& cameras = CameraRegistry::Instance().cameras;
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

void Camera::OnEnable() {
  auto& registry = CameraRegistry::Instance();
  // A fresh number each time puts a re-enabled camera after the others of its depth.
  enableOrder_ = registry.nextEnableOrder++;
  registry.cameras.push_back(this);
  SortRegistered();
}

void Camera::OnDisable() {
  auto& cameras = CameraRegistry::Instance().cameras;
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

void Camera::SetDepth(float depth) {
  if (depth_ == depth) return;
  depth_ = depth;
  if (!CameraRegistry::IsInstanceValid()) return;
  auto& cameras = CameraRegistry::Instance().cameras;
  // A camera outside the list needs no sorting now, as OnEnable sorts when it joins.
  if (std::find(cameras.begin(), cameras.end(), this) != cameras.end())
    SortRegistered();
}

void Camera::SortRegistered() {
  auto& cameras = CameraRegistry::Instance().cameras;
  std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    // std::sort does not keep equal elements in order, so the enable order decides ties: depths 0,
    // 0, -1 enabled in that order come out as third, first, second.
    if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
    return a->enableOrder_ < b->enableOrder_;
  });
}

// The full 1080 x 1920 screen gives 0.5625, and a rectangle of half its width 0.28125. A rectangle
// without height gives 0 instead of dividing by zero.
float Camera::aspect() const {
  const float h = rect_.height * static_cast<float>(screenHeight());
  return h > 0 ? rect_.width * static_cast<float>(screenWidth()) / h : 0.0f;
}

// Rounds to nearest, so a product just under a whole pixel count does not lose a pixel.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(rect_.width * screenWidth())); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(rect_.height * screenHeight())); }

void Camera::SetRect(ViewportRect rect) {
  auto sane = [](float v) { return std::isnan(v) ? 0.0f : Clamp01(v); };
  rect.x = sane(rect.x);
  rect.y = sane(rect.y);
  // x and y are already clamped here, so the remaining room is never negative: x 0.75 with width
  // 0.5 leaves a width of 0.25.
  rect.width = std::min(sane(rect.width), 1 - rect.x);
  rect.height = std::min(sane(rect.height), 1 - rect.y);
  rect_ = rect;
}

bool Camera::DrawsLayer(int layer) const {
  // Shifting a 32-bit value by a negative count or by 32 and more is undefined, so such layers are
  // turned away first.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<uint32_t>(cullingMask_) & (1u << layer)) != 0;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 eye = gameObject().position();
  const float height = orthographicHeight();
  const float width = height * aspect();
  // The eye sits at 0.5. With a visible height of 1920, a point 480 above it gives 480 / 1920 +
  // 0.5 = 0.75; a view without extent puts every point in the centre.
  auto ratio = [](float offset, float extent) { return extent == 0 ? 0.5f : offset / extent + 0.5f; };
  return {ratio(world.x - eye.x, width), ratio(world.y - eye.y, height), world.z - eye.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Vector3 eye = gameObject().position();
  const float height = orthographicHeight();
  const float width = height * aspect();
  return {eye.x + (viewport.x - 0.5f) * width, eye.y + (viewport.y - 0.5f) * height, eye.z + viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const float w = rect_.width * static_cast<float>(screenWidth());
  const float h = rect_.height * static_cast<float>(screenHeight());
  auto ratio = [](float offset, float extent) { return extent == 0 ? 0.5f : offset / extent; };
  // Measures from the rectangle's corner, not the screen's: with x and width both 0.5 on 1080
  // pixels, screen x 810 gives (810 - 540) / 540 = 0.5.
  return {ratio(screen.x - rect_.x * screenWidth(), w), ratio(screen.y - rect_.y * screenHeight(), h), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const float w = static_cast<float>(screenWidth()), h = static_cast<float>(screenHeight());
  // The way back for that example: (0.5 + 0.5 * 0.5) * 1080 = 810.
  return {(rect_.x + viewport.x * rect_.width) * w, (rect_.y + viewport.y * rect_.height) * h, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

}  // namespace tilefall::platform
