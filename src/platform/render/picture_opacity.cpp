#include "platform/render/picture_opacity.h"

namespace tilefall::platform {

bool IsOpaque(SDL_Surface* surface) {
  if (!surface) return false;
  const SDL_PixelFormat* format = surface->format;
  if (format->Amask == 0 && !format->palette && SDL_GetColorKey(surface, nullptr) != 0) return true;
  // Anything else (alpha channel, palette with its own alpha, colour key) is read
  // pixel by pixel in one format whose alpha is each pixel's fourth byte; the
  // 32-bit formats pictures load in already are, and are read in place.
  const bool alphaLast = format->BytesPerPixel == 4 && format->Amask == SDL_SwapLE32(0xFF000000u) &&
                         SDL_GetColorKey(surface, nullptr) != 0;
  SDL_Surface* rgba = alphaLast ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  bool opaque = SDL_LockSurface(rgba) == 0;
  for (int y = 0; opaque && y < rgba->h; ++y)
    opaque = IsOpaqueRgba(static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                          static_cast<size_t>(rgba->w));
  SDL_UnlockSurface(rgba);
  if (rgba != surface) SDL_FreeSurface(rgba);
  return opaque;
}

bool IsOpaqueRgba(const uint8_t* rgba, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i)
    if (rgba[i * 4 + 3] != 255) return false;
  return true;
}

}  // namespace tilefall::platform
