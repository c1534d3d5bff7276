#include "platform/sdl_window.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/debug.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/sdl_input.h"

namespace tilefall::platform {

std::unique_ptr<SdlWindow> SdlWindow::Open(const char* title, int width, int height) {
  SdlInput::ConfigureHints();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Debug::LogError(std::string("Cannot start the video system: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window->window_) {
    Debug::LogError(std::string("Cannot open the window: ") + SDL_GetError());
    return nullptr;
  }
  window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!window->renderer_) window->renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!window->renderer_) {
    Debug::LogError(std::string("Cannot create a renderer: ") + SDL_GetError());
    return nullptr;
  }
  SDL_RenderSetLogicalSize(window->renderer_, 1080, 1920);
  SDL_RendererInfo info;
  const int maxTextureSide =
      SDL_GetRendererInfo(window->renderer_, &info) == 0 ? std::min(info.max_texture_width, info.max_texture_height) : 0;
  Device::AttachWindow(maxTextureSide);
  return window;
}

SdlWindow::~SdlWindow() {
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindow::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    SdlInput::HandleEvent(event, renderer_);
    if (event.type == SDL_QUIT) Engine::Instance().Quit();
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) Engine::Instance().SetApplicationPaused(true);
      if (event.window.event == SDL_WINDOWEVENT_RESTORED && Engine::Instance().IsApplicationPaused())
        Engine::Instance().SetApplicationPaused(false);
    }
  }
}

void SdlWindow::RenderFrame() {
  SDL_SetRenderDrawColor(renderer_, 18, 20, 38, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

bool SdlWindow::CaptureScreenshot(const char* path) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  RenderFrame();
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0 &&
            IMG_SavePNG(surface, path) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace tilefall::platform
