/*
 * Turns downloaded picture bytes into tightly packed RGBA pixels and keeps finished pictures in
 * one table for the whole process. DecodePicture touches no shared state, so decoding happens
 * outside the store's lock. Find returns shared ownership, so a picture it handed out stays alive
 * after Clear or a replacement.
 */
#include "platform/render/remote_pictures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace tilefall::platform {
namespace {

struct Store {
  std::mutex lock;
  std::unordered_map<std::string, std::shared_ptr<const DecodedPicture>> pictures;
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

std::shared_ptr<const DecodedPicture> DecodePicture(const std::string& bytes, std::string& error) {
  if (bytes.empty()) {
    error = "no bytes";
    return nullptr;
  }
  // The stream reads the string's own buffer without copying it. The 1 passed to IMG_Load_RW makes
  // it close the stream, whether or not decoding succeeds.
  SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* decoded = source ? IMG_Load_RW(source, 1) : nullptr;
  if (!decoded) {
    error = std::string("not a picture: ") + IMG_GetError();
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);  // R, G, B, A in memory
  SDL_FreeSurface(decoded);
  if (!rgba) {
    error = std::string("cannot be converted: ") + SDL_GetError();
    return nullptr;
  }
  auto picture = std::make_shared<DecodedPicture>();
  picture->width = rgba->w;
  picture->height = rgba->h;
  picture->rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  // Rows are copied one by one because a surface row may be padded: at width 3 and pitch 16, row 2
  // starts at byte 32 of the surface but at byte 24 of the packed result.
  for (int y = 0; y < rgba->h; ++y)
    std::copy_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), static_cast<size_t>(rgba->w) * 4,
                picture->rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * rgba->w * 4));
  SDL_FreeSurface(rgba);
  return picture;
}

void RemotePictures::Add(const std::string& name, std::shared_ptr<const DecodedPicture> picture) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.lock);
  store.pictures[name] = std::move(picture);
}

std::shared_ptr<const DecodedPicture> RemotePictures::Find(const std::string& name) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.lock);
  const auto it = store.pictures.find(name);
  return it == store.pictures.end() ? nullptr : it->second;
}

void RemotePictures::Clear() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> hold(store.lock);
  store.pictures.clear();
}

}  // namespace tilefall::platform
