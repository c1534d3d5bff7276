/*
 * Hands out textures by picture name, making each on first request. Get looks in pictures_ first;
 * on a miss, names that start with RemotePictures::kFolder go to Upload once their pixels are
 * there, and the rest go to Load, which reads a file. Failures end in an entry that borrows the
 * one shared placeholder texture, and its flag keeps the clean-up code from destroying that
 * texture with the entry. The renderer has to outlive the cache.
 */
#include "platform/render/picture_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/render/picture_opacity.h"
#include "platform/render/remote_pictures.h"
#include "platform/resources.h"

namespace tilefall::platform {
namespace fs = std::filesystem;

constexpr const char* kPictureFolder = "pictures";

PictureCache::PictureCache(SDL_Renderer* renderer) : renderer_(renderer), slices_(SliceTable::Load()) {}

PictureCache::~PictureCache() {
  for (auto& [name, picture] : pictures_)
    if (picture.texture && !picture.placeholder) SDL_DestroyTexture(picture.texture);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
}

// The reference stays good while other pictures are added, but not past a ReleaseAllBut that drops
// the entry. One to waiting_ is shared by all names still on their way and does not become the
// picture: ask again.
const Picture& PictureCache::Get(const std::string& name) {
  if (const auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  if (name.rfind(RemotePictures::kFolder, 0) == 0) {
    // A downloaded picture: kept once it has arrived; until then the
    // placeholder stands in, unlogged and not kept.
    auto picture = RemotePictures::Find(name);
    if (!picture) {
      waiting_.texture = Placeholder();
      waiting_.width = waiting_.height = 2;
      waiting_.placeholder = true;
      return waiting_;
    }
    // A failed upload is stored as a placeholder entry too, which ReleaseAllBut leaves in place,
    // so it is not tried again.
    return pictures_.emplace(name, Upload(name, *picture)).first->second;
  }
  return pictures_.emplace(name, Load(name)).first->second;
}

Picture PictureCache::Upload(const std::string& name, const DecodedPicture& decoded) {
  Picture picture;
  // On a little-endian machine this format is the bytes R, G, B, A in memory, the order
  // IsOpaqueRgba reads too. Rows are tightly packed: 100 pixels take 400 bytes.
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           decoded.width, decoded.height);
  if (!texture || SDL_UpdateTexture(texture, nullptr, decoded.rgba.data(), decoded.width * 4) != 0) {
    Debug::LogError("Picture '" + name + "' cannot become a texture: " + SDL_GetError() +
                    "; a placeholder is drawn in its place");
    if (texture) SDL_DestroyTexture(texture);
    picture.texture = Placeholder();
    picture.width = picture.height = 2;
    picture.placeholder = true;
    return picture;
  }
  ++uploads_;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  picture.texture = texture;
  picture.width = decoded.width;
  picture.height = decoded.height;
  picture.opaque = IsOpaqueRgba(decoded.rgba.data(), decoded.rgba.size() / 4);
  return picture;
}

void PictureCache::PreloadAll() {
  std::error_code error;
  const fs::path root = fs::path(Application::assetsPath()) / kPictureFolder;
  for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
    if (!entry.is_regular_file(error) || entry.path().extension() != ".png") continue;
    const fs::path relative = fs::relative(entry.path(), root, error);
    // Builds the name callers use: "tiles/tile_short.png" becomes "tiles/tile_short", with forward
    // slashes on every platform.
    Get((relative.parent_path() / relative.stem()).generic_string());
  }
}

// Entries are keyed by the name as it was asked for, so `inUse` must spell it the same way:
// "tiles/tile_short" does not protect an entry loaded as "tile_short".
void PictureCache::ReleaseAllBut(const std::unordered_set<std::string>& inUse) {
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    const Picture& picture = it->second;
    if (picture.placeholder || inUse.count(it->first) || kept_.count(it->first)) {
      ++it;
      continue;
    }
    if (picture.texture) SDL_DestroyTexture(picture.texture);
    it = pictures_.erase(it);
  }
}

int PictureCache::loadedCount() const {
  int count = 0;
  for (const auto& [name, picture] : pictures_) count += !picture.placeholder;
  return count;
}

std::string PictureCache::FindBareName(const std::string& name) {
  if (!bareNamesIndexed_) {
    // Set before the walk, so the folder is read once even if that fails; files added later are
    // not seen.
    bareNamesIndexed_ = true;
    std::error_code error;
    const fs::path root = fs::path(Application::assetsPath()) / kPictureFolder;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
      if (!entry.is_regular_file(error) || entry.path().extension() == ".json") continue;
      const fs::path relative = fs::relative(entry.path(), root, error);
      // emplace keeps the first path found for a stem, and the order of a directory walk is
      // unspecified: a bare name that exists in two folders may give either.
      bareNames_.emplace(relative.stem().string(), (relative.parent_path() / relative.stem()).generic_string());
    }
  }
  const auto it = bareNames_.find(name);
  return it == bareNames_.end() ? std::string() : it->second;
}

Picture PictureCache::Load(const std::string& name) {
  std::string fullName = name;
  if (name.find('/') == std::string::npos) fullName = FindBareName(name);
  const auto path = fullName.empty() ? std::nullopt : Resources::Resolve(std::string(kPictureFolder) + "/" + fullName);

  auto placeholder = [&](const std::string& why) {
    Debug::LogError("Picture '" + name + "' " + why + "; a placeholder is drawn in its place");
    Picture p;
    p.texture = Placeholder();
    p.width = p.height = 2;
    p.placeholder = true;
    return p;
  };
  if (!path) return placeholder("is not among the packed pictures");
  SDL_Surface* surface = IMG_Load(path->string().c_str());
  if (!surface) return placeholder(std::string("cannot be read: ") + IMG_GetError());
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  Picture picture;
  picture.width = surface->w;
  picture.height = surface->h;
  picture.opaque = IsOpaque(surface);
  SDL_FreeSurface(surface);
  if (!texture) return placeholder(std::string("cannot become a texture: ") + SDL_GetError());
  ++uploads_;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  picture.texture = texture;
  // Looked up by the full name, so a picture asked for by its bare name gets its border as well.
  picture.border = slices_.Find(fullName);
  return picture;
}

SDL_Texture* PictureCache::Placeholder() {
  if (placeholder_) return placeholder_;
  // Magenta and black squares: plainly not art, seen at once.
  const Uint32 pixels[4] = {0xFFFF00FFu, 0xFF000000u, 0xFF000000u, 0xFFFF00FFu};
  // The surface only borrows the local `pixels` (8 bytes a row), so the texture has to be made
  // from it before this returns. On failure placeholder_ stays null and the next call tries again.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(pixels), 2, 2, 32, 8, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  placeholder_ = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (placeholder_) SDL_SetTextureScaleMode(placeholder_, SDL_ScaleModeNearest);
  return placeholder_;
}

}  // namespace tilefall::platform
