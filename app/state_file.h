#pragma once
// `tilefall --state-file FILE`: the game's state as one JSON object, rewritten
// atomically every second of the engine clock and once more at exit, for
// end-to-end tests (they click a control's rectangle and read what follows) and
// for support:
//   {"frame", "seconds", "scenes" (open screens and popups, bottom to top, without
//    the menu layer), "loading", "language", "controls" (ui_state.h), "profile"
//    {"diamond", "life", "best": {storeID: {"score", "stars"}}}, "run" (the current
//    run, or the last one while its result screen is open, or null: "storeID",
//    "score", "nTiles", "nStars", "dead", "finished", "songMs" the song time of the
//    last drawn frame in whole ms), "errors" (the last ten logged errors)}
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine.h"
#include "platform/render/design_viewport.h"

namespace tilefall::app {

class StateFile {
 public:
  static constexpr double kPeriodSeconds = 1.0;

  // `windowViewport` gives the design screen's fit in window coordinates. With
  // an empty `path` nothing is written: the state is read through Text() (a
  // host page's), and the period only keeps the last run for its result screen.
  StateFile(std::string path, std::function<platform::DesignViewport()> windowViewport);
  ~StateFile();
  StateFile(const StateFile&) = delete;
  StateFile& operator=(const StateFile&) = delete;

  // Writes the file now; false (logged once) when it cannot be written.
  bool Write();
  // The file's text, as of now.
  std::string Text();
  // The object the file holds, as of now.
  nlohmann::ordered_json Snapshot();

 private:
  nlohmann::ordered_json Run();

  std::string path_;
  std::function<platform::DesignViewport()> windowViewport_;
  platform::Engine::HookId hook_ = 0;
  double nextWrite_ = kPeriodSeconds;
  nlohmann::ordered_json lastRun_;  // the run last seen, for its result screen
  bool failureLogged_ = false;
};

}  // namespace tilefall::app
