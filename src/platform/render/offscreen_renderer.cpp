#include "platform/render/offscreen_renderer.h"

#include <limits>
#include <string>

#include "platform/debug.h"
#include "platform/render/screenshot.h"

namespace tilefall::platform {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(int width, int height) {
  std::unique_ptr<OffscreenRenderer> out(new OffscreenRenderer());
  out->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out->surface_) out->renderer_ = SDL_CreateSoftwareRenderer(out->surface_);
  if (!out->renderer_) {
    Debug::LogError(std::string("Cannot draw off screen: ") + SDL_GetError());
    return nullptr;
  }
  out->scene_ = std::make_unique<SceneRenderer>(out->renderer_);
  // No one watches an offscreen frame being drawn: every waiting text is prepared
  // in the frame that asks for it, so a popup shows in the frame it opens and a
  // screenshot never depends on the machine's speed.
  out->scene_->SetTextPreparationBudget(std::numeric_limits<double>::infinity());
  return out;
}

OffscreenRenderer::~OffscreenRenderer() {
  scene_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenRenderer::RenderFrame() {
  scene_->Draw(surface_->w, surface_->h);
  // SDL may queue draw commands; flushing carries them out, so PixelAt finds the finished frame in
  // the surface's memory.
  SDL_RenderFlush(renderer_);
}

bool OffscreenRenderer::CaptureScreenshot(const char* path) {
  RenderFrame();
  return SaveRendererPng(renderer_, path);
}

std::optional<std::vector<uint8_t>> OffscreenRenderer::CapturePng() {
  RenderFrame();
  return RendererPng(renderer_);
}

SDL_Color OffscreenRenderer::PixelAt(int x, int y) const {
  // Points outside the picture give transparent black instead of reading past the pixels.
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  // The pitch is the length of a row in bytes, so the row is found on a byte pointer before it is
  // read as 32-bit pixels.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  SDL_Color c;
  SDL_GetRGBA(pixel, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace tilefall::platform
