#pragma once
// Captures what a renderer drew into a PNG file. The file is written beside its
// final name and renamed over it, so a reader never sees half a picture.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace tilefall::platform {

// False, with the reason logged, when the pixels cannot be read or the file written.
bool SaveRendererPng(SDL_Renderer* renderer, const std::string& path);

// The renderer's current target as PNG bytes; none (logged) when it cannot be read.
std::optional<std::vector<uint8_t>> RendererPng(SDL_Renderer* renderer);
// `width` x `height` RGB pixels (8 bits each, rows from the top) as PNG bytes;
// none (logged) when the size and the bytes do not match or encoding fails.
std::optional<std::vector<uint8_t>> EncodePng(int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace tilefall::platform
