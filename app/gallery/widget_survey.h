#pragma once
// Reads what a player sees now, in one window size, as the gallery's rules want
// it: every shown label, sprite and control of every loaded scene (screens, the
// popups over them, the menu layer, the session's overlays), measured through the
// renderer's own views, with the picture each sprite was drawn with and where each
// label's text is drawn.
#include <memory>

#include "gallery/drawn_case.h"

namespace tilefall::platform {
class PictureCache;
}

namespace tilefall::gallery {

class LabelExtents;

class WidgetSurvey {
 public:
  WidgetSurvey();
  ~WidgetSurvey();

  // The widgets shown now in a window of `width` x `height` whose frame was drawn
  // with `pictures` (it tells which sprites got the placeholder).
  std::vector<ShownWidget> Survey(int width, int height, platform::PictureCache& pictures);

 private:
  std::unique_ptr<LabelExtents> extents_;
};

}  // namespace tilefall::gallery
