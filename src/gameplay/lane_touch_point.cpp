#include "gameplay/lane_touch_point.h"

#include "gameplay/on_manager.h"
#include "gameplay/on_s_note.h"
#include "platform/camera.h"

namespace tilefall {

std::optional<platform::Vector2> TouchLinePoint(int lane) {
  const OnManager* m = OnManager::Instance();
  if (!m || !m->runState().isInit || !m->field().noteCamera) return std::nullopt;
  // Lanes are laid out from the field's left edge, as the tiles are.
  const float x = m->gameObject().position().x + OnSNote::kLaneWidth * (lane + 0.5f) - 540;
  const auto s = m->field().noteCamera->WorldToScreenPoint({x, m->touchLineY(), 0});
  return platform::Vector2{s.x, s.y};
}

}  // namespace tilefall
