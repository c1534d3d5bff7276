#pragma once
// Captures what a renderer drew into a PNG file. The file is written beside its
// final name and renamed over it, so a reader never sees half a picture.
#include <string>

struct SDL_Renderer;

namespace tilefall::platform {

// False, with the reason logged, when the pixels cannot be read or the file written.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path);

}  // namespace tilefall::platform
