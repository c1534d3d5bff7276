#include "gameplay/player_bot.h"

#include <algorithm>

#include "gameplay/on_long.h"
#include "gameplay/on_manager.h"
#include "platform/camera.h"
#include "platform/frame_time.h"
#include "platform/input.h"

namespace tilefall {

namespace {
constexpr int kStartFinger = 0;
constexpr float kTapAboveBottom = 40;  // well inside the tile's head
}  // namespace

int PlayerBot::FreeFinger() const {
  for (int id = 1;; ++id) {
    const bool used = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    if (!used) return id;
  }
}

void PlayerBot::Tap(int finger, float worldX, float worldY) {
  const auto s = manager->noteCamera->WorldToScreenPoint({worldX, worldY, 0});
  platform::Input::BeginTouch(finger, {s.x, s.y});
  ++taps_;
}

void PlayerBot::Lift(int finger) { platform::Input::EndTouch(finger, {0, 0}); }

void PlayerBot::Update() {
  OnManager* m = manager;
  if (!m || !m->isInit || !m->noteCamera || !m->bgCamera || m->isFinishing()) return;

  if (!m->started) {
    if (m->loadedData && !startTapped_ && m->startNote) {
      const auto p = m->startNote->position();
      const auto s = m->bgCamera->WorldToScreenPoint({p.x, p.y + OnSNote::kTileSize / 2, 0});
      platform::Input::Tap(kStartFinger, {s.x, s.y});
      startTapped_ = true;
    }
    return;
  }

  // Lift fingers: short tiles at once, long tiles when complete, and any finger
  // whose tile is no longer held by it (dropped off the screen).
  for (size_t i = 0; i < fingers_.size();) {
    const Finger f = fingers_[i];
    const auto* longTile = dynamic_cast<const OnLong*>(f.tile);
    const bool done = f.tile->touchId != f.id || !longTile || longTile->complete();
    if (done) {
      Lift(f.id);
      fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }

  const bool waitingForRevive = m->dead && m->deadStatus != DeadStatus::REVIVED;
  OnSNote* next = m->noteToTouch;
  if (!next || waitingForRevive) return;
  // The tap lands next frame: take that frame's scroll into account.
  const float ahead = m->dead ? 0 : m->unitsPerMs * platform::Time::smoothDeltaTime() * 1000;
  if (next->Bottom() > m->touchLineY() + ahead) return;
  const bool alreadyTapped = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.tile == next; });
  if (alreadyTapped) return;
  const int finger = FreeFinger();
  const float target = std::max(next->Bottom(), m->screenBottom() + ahead) + kTapAboveBottom;
  Tap(finger, next->gameObject().position().x, target - ahead);
  fingers_.push_back({finger, next});
}

}  // namespace tilefall
