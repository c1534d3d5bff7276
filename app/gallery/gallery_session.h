#pragma once
// One composed game in a private data folder, started in one language on the
// engine's manual clock, with no window: its frames are drawn by the software
// renderer into one picture per window size when the gallery takes a shot. The
// world is the process's one world: one session at a time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gallery/drawn_case.h"
#include "gallery/window_size.h"

namespace tilefall::app {
class ComposedGame;
}
namespace tilefall::platform {
class OffscreenRenderer;
class ScreenStackManager;
}  // namespace tilefall::platform

namespace tilefall::gallery {

class WidgetSurvey;

struct Shot {
  WindowSize size;
  std::vector<uint8_t> png;
  DrawnCase drawn;
};

class GallerySession {
 public:
  // A fresh world whose kept language is `language`; `beforeStart` runs after the
  // game is composed and before its first scene opens (to make a start-up fail).
  GallerySession(const std::string& language, const std::vector<WindowSize>& sizes,
                 const std::function<void()>& beforeStart = {});
  ~GallerySession();
  GallerySession(const GallerySession&) = delete;
  GallerySession& operator=(const GallerySession&) = delete;

  const std::string& language() const { return language_; }
  platform::ScreenStackManager& stack();

  // Frames of 1/60 s on the manual clock.
  void StepFrames(int frames);
  void StepSeconds(double seconds);
  // Steps until `done` holds, for at most `seconds`; whether it held.
  bool StepUntil(const std::function<bool()>& done, double seconds);
  // Home is the screen, under whatever popups it opened.
  bool AtHome();
  // Steps until the start-up has opened home (at most 30 s).
  bool StartToHome();

  // Whether the smallest output draws a frame between shots while a popup is held
  // until its texts are ready to show (that frame prepares them and lets it
  // show); else only shots are drawn, and a long run goes faster.
  void SetDrawingEveryFrame(bool drawing) { drawingEveryFrame_ = drawing; }

  // The screen now, drawn at every size, with what each shows.
  std::vector<Shot> Draw(const std::string& screen, const std::string& state, const LocalisationTable* table);

 private:
  std::string language_;
  std::string dataDir_;
  std::vector<WindowSize> sizes_;
  std::vector<std::unique_ptr<platform::OffscreenRenderer>> outputs_;
  std::unique_ptr<WidgetSurvey> survey_;
  std::unique_ptr<app::ComposedGame> game_;
  bool drawingEveryFrame_ = true;
};

}  // namespace tilefall::gallery
