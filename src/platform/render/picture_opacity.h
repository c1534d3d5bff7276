#pragma once
// Whether a picture has no see-through pixel: the renderer skips the clears and
// fills such a picture covers.
#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace tilefall::platform {

// True when every pixel of `surface` is fully opaque (a format without alpha is).
bool IsOpaque(SDL_Surface* surface);
// True when every one of `pixels` RGBA pixels has alpha 255.
bool IsOpaqueRgba(const uint8_t* rgba, size_t pixels);

}  // namespace tilefall::platform
