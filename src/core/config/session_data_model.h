#pragma once
// The choices for the next or current run. The song itself travels with the
// gameplay scene's run request (`core/navigation/run_request.h`).
#include <cstdint>

namespace tilefall {

enum class GAME_PLAY_MODE : int32_t { NORMAL = 0, ONLINE = 1 };

class SessionDataModel {
 public:
  bool needAttentionAchievement = false;
  GAME_PLAY_MODE playMode = GAME_PLAY_MODE::NORMAL;
  bool listen = false;
  bool endless = false;
  bool autoplay = false;
};

}  // namespace tilefall
