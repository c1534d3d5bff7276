#pragma once
// Which pictures are loaded: those the live screens name. When a scene or a
// layout has been built or has gone (screen_changes), the next frame walks every
// live scene, hidden objects included (tile templates, a popup's closed parts),
// loads each picture a sprite, a particle emitter or a layout names, and releases
// every loaded picture none of them names. So a screen's pictures are read when
// it opens, before it draws (a run has all of its tiles' pictures before its
// first tile), and go when it closes. Pictures of the scenes kept by name (the
// home screen, the run) stay once loaded, so going home and back into a run
// reads no file again.
#include <cstdint>
#include <string>
#include <unordered_set>

namespace tilefall::platform {

class GameObject;
class PictureCache;

class ScreenPictures {
 public:
  explicit ScreenPictures(PictureCache& pictures) : pictures_(pictures) {}

  // Once a frame, before drawing: loads and releases when the screens changed.
  void Follow();

  // Pictures of scenes with this name are kept once loaded, whatever closes.
  static void KeepScene(const std::string& sceneName);
  static void ClearKeptScenes();

 private:
  void Walk(const GameObject& object, bool keep);
  void Name(const std::string& picture, bool keep);

  PictureCache& pictures_;
  uint64_t seen_ = UINT64_MAX;  // screen_changes::Count() when last followed
  std::unordered_set<std::string> inUse_;
};

}  // namespace tilefall::platform
