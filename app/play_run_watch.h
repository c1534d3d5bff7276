#pragma once
// `tilefall --play STOREID` through the whole game ends with its run: once the
// run's result has been paid and saved it prints one JSON line on standard output
// (PlayResultLine) and the game quits with 0; a run that cannot start quits with
// 1 and the reason on standard error, headless at once, in a window once the
// failure message has shown. With --frames the frames end the session instead
// (the line and the exit code stay the same), so the result screen can be used.
#include <string>

#include "platform/component.h"

namespace tilefall::app {

// {"storeID":…,"score":…,"nStars":…,"nTiles":…,"notes":…}: how a played run is reported.
std::string PlayResultLine(const std::string& storeId, int score, int nStars, int nTiles, int notes);

class PlayRunWatch : public platform::Component {
 public:
  std::string storeId;
  int* exitCode = nullptr;  // set to the session's exit code when the run ends
  bool endsSession = true;  // the run's end quits the game

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool ended_ = false;
};

}  // namespace tilefall::app
