#pragma once
// Pictures that came from an address rather than the packed content: decoded
// once from the downloaded bytes and kept by name ("remote/<file>") for the
// picture cache, which draws them like any packed picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tilefall::platform {

// A decoded picture: `width` × `height` pixels, RGBA, 8 bits each, row by row.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The bytes of a PNG, JPEG or other picture SDL_image reads; null, with `error`
// saying why, when they are not one.
std::shared_ptr<const DecodedPicture> DecodePicture(const std::string& bytes, std::string& error);

class RemotePictures {
 public:
  static constexpr const char* kFolder = "remote/";

  // Keeps `picture` under `name` (replacing an earlier one of that name).
  static void Add(const std::string& name, std::shared_ptr<const DecodedPicture> picture);
  // The picture kept under `name`, or null.
  static std::shared_ptr<const DecodedPicture> Find(const std::string& name);
  static void Clear();
};

}  // namespace tilefall::platform
