#include "gameplay/player_bot.h"

#include <algorithm>

#include "gameplay/on_long.h"
#include "gameplay/on_manager.h"
#include "platform/camera.h"
#include "platform/input.h"

namespace tilefall {

namespace {
constexpr int kStartFinger = 0;
constexpr int kFingers = 9;
constexpr int kStartRetryFrames = 30;
constexpr float kTapAboveBottom = 40;  // well inside the tile's ends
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

void PlayerBot::OnEnable() {
  if (hooked_) return;
  hooked_ = true;
  hook_ = platform::Engine::Instance().AddHook(platform::FrameStage::LateWork, [this] { Play(); });
}

void PlayerBot::OnDisable() {
  if (!hooked_) return;
  hooked_ = false;
  platform::Engine::Instance().RemoveHook(hook_);
}

void PlayerBot::Play() {
  OnManager* m = manager ? manager : OnManager::Instance();
  if (m != playing_) {
    // A new run: nothing held, the start tile still to tap.
    playing_ = m;
    fingers_.clear();
    startTapped_ = false;
  }
  if (!m || !m->runState().isInit || !m->field().noteCamera || !m->field().bgCamera || m->isFinishing()) return;
  if (m->isPaused()) return;  // a held run takes no taps; its fingers were let go

  if (!m->runState().started) {
    // Tap the start tile; again after a while if the run is still waiting (it
    // was set up afresh, or the tap came too early).
    if (startTapped_ && ++sinceStartTap_ > kStartRetryFrames) startTapped_ = false;
    if (m->runState().loadedData && !startTapped_ && m->field().startNote) {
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
    const auto* longTile = f.tile->kind() == OnSNote::Kind::Long ? static_cast<const OnLong*>(f.tile) : nullptr;
    const bool holds = f.tile->touchId == f.id;
    const bool done = holds ? !longTile || longTile->complete() : ++f.age > 1;
    if (done) {
      Lift(f.id);
      fingers_.erase(fingers_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }

  const bool waitingForRevive = m->runState().dead && m->runDeath().deadStatus != DeadStatus::REVIVED;
  if (waitingForRevive || !m->runTiles().noteToTouch) return;
  // Every tile that has reached the touch line, in order: after a late frame a
  // whole chord may be due at once, as for a player's several fingers. The taps
  // land next frame, judged against the field as it stands now.
  const float touchLine = m->touchLineY();  // taps do not move the view
  auto it = m->runTiles().noteToTouch->fieldPlace;
  for (; it != m->runTiles().notes.end(); ++it) {
    OnSNote* tile = *it;
    if (tile->Bottom() > touchLine) break;
    if (tile->touched) continue;
    const bool alreadyTapped = std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.tile == tile; });
    if (alreadyTapped) continue;
    const int finger = FreeFinger();
    if (finger < 0) return;
    // At the touch line where the tile covers it: a long tile then completes
    // with its top there, a whole tile above the screen's bottom, so a late
    // frame cannot carry it off the screen before the finger lifts.
    const float onLine = std::min(touchLine, tile->Top() - kTapAboveBottom);
    const float target = std::max({tile->Bottom() + kTapAboveBottom, m->screenBottom() + kTapAboveBottom, onLine});
    Tap(*m, finger, tile->gameObject().position().x, target);
    fingers_.push_back({finger, tile, 0});
    if (m->runState().dead) break;  // a revived board takes its one tap first
  }
}

}  // namespace tilefall
