#pragma once
// Writable access to a run's own state, for what stages a run without playing up
// to it: tests, benchmarks and the screen gallery (a death waiting for the offer,
// a score to show). The game itself reads a run through OnManager's public face.
#include <memory>

#include "gameplay/on_manager.h"

namespace tilefall {

struct OnManagerAccess {
  static std::shared_ptr<OnSSong>& Song(OnManager& m) { return m.song; }
  static std::shared_ptr<SongDataModel>& SongData(OnManager& m) { return m.songData; }
  static OnSongInfo& SongInfo(OnManager& m) { return m.currentSongInfo; }
  static int& NTiles(OnManager& m) { return m.nTiles; }
  static int& Score(OnManager& m) { return m.score; }
  static int& NStars(OnManager& m) { return m.nStars; }
  static RunState& State(OnManager& m) { return m.run; }
  static RunTiles& Tiles(OnManager& m) { return m.tiles; }
  static RunDeath& Death(OnManager& m) { return m.death; }
  static RunView& View(OnManager& m) { return m.view; }
  static RunLoading& Loading(OnManager& m) { return m.loading; }
  static RunPause& Pause(OnManager& m) { return m.pause; }
};

}  // namespace tilefall
