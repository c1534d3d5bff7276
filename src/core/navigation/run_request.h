#pragma once
// What the gameplay scene is opened with: the song to play. Every way into a run
// (the song list, the result's replay, direct play, the gallery) opens
// `Scenes::OnManager` with this record and nothing else, so the scene's
// controller reads its song from one type.
#include <memory>

namespace tilefall {

struct SongDataModel;  // the catalogue record

struct RunRequest {
  std::shared_ptr<SongDataModel> song;  // none: the run says it cannot start
};

}  // namespace tilefall
