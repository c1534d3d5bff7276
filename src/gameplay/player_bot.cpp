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
constexpr int kFingers = 9;
constexpr int kStartRetryFrames = 30;
constexpr float kTapAboveBottom = 40;  // well inside the tile's head
}  // namespace

// Fingers go round 1..9 (0 is the start tap's), so that a finger just lifted is
// not pressed again at once: its release and the new press would share a frame,
// and the input takes one phase change per finger and frame.
int PlayerBot::FreeFinger() {
  for (int attempt = 0; attempt < kFingers; ++attempt) {
    lastFinger_ = lastFinger_ % kFingers + 1;
    const bool used = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == lastFinger_; });
    if (!used) return lastFinger_;
  }
  return -1;
}

void PlayerBot::Tap(OnManager& m, int finger, float worldX, float worldY) {
  const auto s = m.field().noteCamera->WorldToScreenPoint({worldX, worldY, 0});
  platform::Input::BeginTouch(finger, {s.x, s.y});
  ++taps_;
}

void PlayerBot::Lift(int finger) { platform::Input::EndTouch(finger, {0, 0}); }

void PlayerBot::Update() {
  OnManager* m = manager ? manager : OnManager::Instance();
  if (m != playing_) {
    // A new run: nothing held, the start tile still to tap.
    playing_ = m;
    fingers_.clear();
    startTapped_ = false;
  }
  if (!m || !m->run.isInit || !m->field().noteCamera || !m->field().bgCamera || m->isFinishing()) return;

  if (!m->run.started) {
    // Tap the start tile; again after a while if the run is still waiting (it
    // was set up afresh, or the tap came too early).
    if (startTapped_ && ++sinceStartTap_ > kStartRetryFrames) startTapped_ = false;
    if (m->run.loadedData && !startTapped_ && m->field().startNote) {
      sinceStartTap_ = 0;
      const auto p = m->field().startNote->position();
      const auto s = m->field().bgCamera->WorldToScreenPoint({p.x, p.y + OnSNote::kTileSize / 2, 0});
      platform::Input::Tap(kStartFinger, {s.x, s.y});
      startTapped_ = true;
    }
    return;
  }

  // Lift fingers once their press has arrived: short tiles at once, long tiles
  // when complete, and any finger whose tile it does not hold (a tap that found
  // no tile to take, or a tile dropped off the screen).
  for (size_t i = 0; i < fingers_.size();) {
    Finger& f = fingers_[i];
    const auto* longTile = dynamic_cast<const OnLong*>(f.tile);
    const bool done = ++f.age > 1 && (f.tile->touchId != f.id || !longTile || longTile->complete());
    if (done) {
      Lift(f.id);
      fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }

  const bool waitingForRevive = m->run.dead && m->death.deadStatus != DeadStatus::REVIVED;
  OnSNote* next = m->tiles.noteToTouch;
  if (!next || next->touched || waitingForRevive) return;
  // The tap lands next frame: take that frame's scroll into account.
  const float ahead = m->run.dead ? 0 : m->run.unitsPerMs * platform::Time::smoothDeltaTime() * 1000;
  if (next->Bottom() > m->touchLineY() + ahead) return;
  const bool alreadyTapped = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.tile == next; });
  if (alreadyTapped) return;
  const int finger = FreeFinger();
  if (finger < 0) return;
  const float target = std::max(next->Bottom(), m->screenBottom() + ahead) + kTapAboveBottom;
  Tap(*m, finger, next->gameObject().position().x, target - ahead);
  fingers_.push_back({finger, next, 0});
}

}  // namespace tilefall
