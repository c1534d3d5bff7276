#pragma once
// Draws the scenes with SDL's software renderer into a picture in memory, with
// no window and no display: headless screenshots and the pixel tests.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/scene_renderer.h"
#include "platform/renderer.h"

namespace tilefall::platform {

class OffscreenRenderer final : public Renderer {
 public:
  // Null (with a logged error) when SDL cannot make the surface or its renderer.
  static std::unique_ptr<OffscreenRenderer> Create(int width, int height);
  ~OffscreenRenderer() override;

  void RenderFrame() override;
  bool CaptureScreenshot(const char* path) override;
  std::optional<std::vector<uint8_t>> CapturePng() override;

  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // The colour at an output pixel of the last drawn frame (top-left origin).
  SDL_Color PixelAt(int x, int y) const;
  SceneRenderer& scene() { return *scene_; }
  const RenderStats& stats() const { return scene_->stats(); }

 private:
  OffscreenRenderer() = default;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace tilefall::platform
