#pragma once
// Pictures by name from assets/pictures, each loaded once through SDL2_image
// into a texture of one renderer and kept until it is released (ReleaseAllBut:
// which pictures the live screens use is ScreenPictures' business) or the cache
// goes. Names are
// "folder/name" ("tiles/tile_short"); a bare name is looked up in every folder.
// A picture that cannot be found or decoded is drawn as a magenta placeholder,
// and its error is logged once per name. Names under "remote/" are pictures that
// came from an address (RemotePictures), drawn as the placeholder until they arrive.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/render/slice_table.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tilefall::platform {

struct DecodedPicture;

struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // texture pixels
  int height = 0;
  SliceBorder border;  // nine-slice border in texture pixels
  bool placeholder = false;
  bool opaque = false;  // no see-through pixel: what it covers need not be cleared
};

class PictureCache {
 public:
  explicit PictureCache(SDL_Renderer* renderer);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The picture for `name`, loading it on first use. Never null: missing
  // pictures give the placeholder.
  const Picture& Get(const std::string& name);
  // Loads every picture under assets/pictures now (start-up, not mid-run).
  void PreloadAll();
  // Marks a picture (loaded or not) as never released.
  void Keep(const std::string& name) { kept_.insert(name); }
  // Destroys the texture of every loaded picture not in `inUse` and not kept;
  // Get reads it again when it is next wanted. Placeholders of missing pictures
  // stay (they cost nothing, and their error is not logged twice).
  void ReleaseAllBut(const std::unordered_set<std::string>& inUse);

  // Pictures with a texture of their own now.
  int loadedCount() const;
  // Texture uploads made so far (one per loaded picture).
  long uploads() const { return uploads_; }

 private:
  Picture Load(const std::string& name);
  Picture Upload(const std::string& name, const DecodedPicture& decoded);
  std::string FindBareName(const std::string& name);
  SDL_Texture* Placeholder();

  SDL_Renderer* renderer_;
  SliceTable slices_;
  std::unordered_map<std::string, Picture> pictures_;
  std::unordered_set<std::string> kept_;
  std::unordered_map<std::string, std::string> bareNames_;  // stem -> "folder/stem", built on first need
  bool bareNamesIndexed_ = false;
  SDL_Texture* placeholder_ = nullptr;
  Picture waiting_;  // what a remote picture not yet arrived draws as
  long uploads_ = 0;
};

}  // namespace tilefall::platform
