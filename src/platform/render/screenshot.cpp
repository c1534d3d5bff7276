#include "platform/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/debug.h"

namespace tilefall::platform {

bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path) {
  int w = 0, h = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    Debug::LogError("Screenshot " + path + " not taken: nothing is drawn");
    return false;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return false;
  bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  if (!ok) Debug::LogError("Screenshot " + path + " not taken: the pixels cannot be read: " + SDL_GetError());
  const std::string temporary = path + ".tmp-" + std::to_string(getpid());
  if (ok && IMG_SavePNG(surface, temporary.c_str()) != 0) {
    Debug::LogError("Cannot write the screenshot " + path + ": " + IMG_GetError());
    ok = false;
  }
  SDL_FreeSurface(surface);
  if (ok) {
    // Flushed to disk before it takes the final name.
    const int fd = open(temporary.c_str(), O_RDONLY);
    if (fd >= 0) {
      fsync(fd);
      close(fd);
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
      Debug::LogError("Cannot write the screenshot " + path + ": " + error.message());
      ok = false;
    }
  }
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace tilefall::platform
