/*
 * Reads back a renderer's pixels and encodes them as PNG, into memory or into a file. RendererPng
 * and EncodePng each wrap pixels in a surface and share SurfacePng, which lets SDL_image write
 * through a ByteSink stream into a vector. SaveRendererPng goes through a temporary file instead.
 * The two that read a renderer must run after drawing and before the frame is presented, as SDL
 * does not keep the back buffer's contents past that.
 */
#include "platform/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/debug.h"

namespace tilefall::platform {
namespace {

// An SDL stream that appends what is written to a byte vector.
struct ByteSink {
  std::vector<uint8_t>* bytes;
  // May lie beyond the end of bytes after a seek; the next write fills the gap with zeros.
  size_t position = 0;
};

// Grows the vector only when the write runs past its end, so writing after a seek back overwrites.
// With 100 bytes and position 96, writing 8 resizes to 104. The result counts items, not bytes, as
// SDL expects.
size_t SinkWrite(SDL_RWops* stream, const void* data, size_t size, size_t count) {
  auto* sink = static_cast<ByteSink*>(stream->hidden.unknown.data1);
  const size_t n = size * count;
  if (sink->position + n > sink->bytes->size()) sink->bytes->resize(sink->position + n);
  std::memcpy(sink->bytes->data() + sink->position, data, n);
  sink->position += n;
  return count;
}

Sint64 SinkSeek(SDL_RWops* stream, Sint64 offset, int whence) {
  auto* sink = static_cast<ByteSink*>(stream->hidden.unknown.data1);
  const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink->position)
                                                                        : static_cast<Sint64>(sink->bytes->size());
  // A target before the start is refused and leaves the position as it was.
  if (base + offset < 0) return -1;
  sink->position = static_cast<size_t>(base + offset);
  return base + offset;
}

Sint64 SinkSize(SDL_RWops* stream) {
  return static_cast<Sint64>(static_cast<ByteSink*>(stream->hidden.unknown.data1)->bytes->size());
}

int SinkClose(SDL_RWops* stream) {
  // Frees the stream alone; the sink and its bytes are locals of SurfacePng.
  SDL_FreeRW(stream);
  return 0;
}

std::optional<std::vector<uint8_t>> SurfacePng(SDL_Surface* surface) {
  std::vector<uint8_t> bytes;
  ByteSink sink{&bytes};
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return std::nullopt;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->write = SinkWrite;
  stream->seek = SinkSeek;
  stream->size = SinkSize;
  stream->close = SinkClose;
  stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  stream->hidden.unknown.data1 = &sink;
  // The final 1 has SDL_image close the stream, which runs SinkClose, so freeing it here too would
  // free it twice.
  if (IMG_SavePNG_RW(surface, stream, 1) != 0) {
    Debug::LogError(std::string("Cannot encode a PNG picture: ") + IMG_GetError());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<std::vector<uint8_t>> RendererPng(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    Debug::LogError("No screen picture: nothing is drawn");
    return std::nullopt;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
  if (!surface) return std::nullopt;
  std::optional<std::vector<uint8_t>> png;
  // Rows are written at the surface's pitch, which may exceed w * 3: SDL pads a 5-pixel row from
  // 15 bytes to 16.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, surface->pixels, surface->pitch) == 0)
    png = SurfacePng(surface);
  else
    Debug::LogError(std::string("No screen picture: the pixels cannot be read: ") + SDL_GetError());
  SDL_FreeSurface(surface);
  return png;
}

std::optional<std::vector<uint8_t>> EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
  // Multiplied as size_t so that large sizes do not overflow int. A 4 x 2 picture needs exactly 24
  // bytes.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    Debug::LogError("Cannot encode a PNG picture: its size and its pixels do not match");
    return std::nullopt;
  }
  // The surface borrows the caller's pixels without copying them, and SDL_FreeSurface leaves them
  // alone. The const_cast holds because encoding only reads them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgb.data()), width, height, 24,
                                                            width * 3, SDL_PIXELFORMAT_RGB24);
  if (!surface) return std::nullopt;
  auto png = SurfacePng(surface);
  SDL_FreeSurface(surface);
  return png;
}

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
  // Sits in the same directory so the rename stays within one file system; the process id keeps
  // two processes from sharing a temporary file.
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
  // Whichever step failed, no partial file stays behind.
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace tilefall::platform
