#pragma once
// The choices for the next or current run.
#include <cstdint>
#include <memory>

namespace tilefall {

struct SongDataModel;  // the catalogue record

enum class GAME_PLAY_MODE : int32_t { NORMAL = 0, ONLINE = 1 };

class SessionDataModel {
 public:
  std::shared_ptr<SongDataModel> song;  // the song chosen for the run
  bool needAttentionAchievement = false;
  GAME_PLAY_MODE playMode = GAME_PLAY_MODE::NORMAL;
  bool listen = false;
  bool endless = false;
  bool autoplay = false;
};

}  // namespace tilefall
