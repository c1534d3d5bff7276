#include "platform/input.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/singleton.h"

namespace tilefall::platform {
namespace {

struct TouchEvent {
  int fingerId;
  Vector2 position;
  TouchPhase phase;
};

bool IsFinal(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

// The frame's touches and the queue they are built from. Made on first use; a
// world reset drops it together with its input-stage hook, and the next use makes
// a fresh one that hooks itself in again.
class TouchState : public Singleton<TouchState> {
 public:
  TouchState() {
    pending_.reserve(64);
    changed_.reserve(Input::kMaxTouches * 2);
    hook_ = Engine::Instance().AddHook(FrameStage::Input, [this] { Refresh(); });
  }
  ~TouchState() { Engine::Instance().RemoveHook(hook_); }

  int count() const { return count_; }
  const Touch& at(int i) const { return touches_[static_cast<size_t>(i)]; }
  bool backKey() const { return backKey_; }
  bool navigationKey(NavigationKey key) const { return (navigationKeys_ & Bit(key)) != 0; }
  void QueueNavigationKey(NavigationKey key) { navigationPending_ |= Bit(key); }
  Vector2 scrollDelta() const { return scrollDelta_; }
  Vector2 scrollPosition() const { return scrollPosition_; }

  void Queue(const TouchEvent& e) { pending_.push_back(e); }
  void QueueBackKey() { backKeyPending_ = true; }
  void ConsumeKeys() {
    backKey_ = false;
    navigationKeys_ = 0;
  }
  void QueueScroll(Vector2 position, Vector2 delta) {
    scrollPending_ = scrollPending_ + delta;
    scrollPendingPosition_ = position;
  }

  // Fingers down once everything queued so far is applied, with their last positions.
  std::vector<TouchEvent> FingersDownAfterQueue() const {
    std::vector<TouchEvent> down;
    for (int i = 0; i < count_; ++i)
      if (!IsFinal(touches_[i].phase)) down.push_back({touches_[i].fingerId, touches_[i].position, TouchPhase::Began});
    for (const TouchEvent& e : pending_) {
      auto it = std::find_if(down.begin(), down.end(), [&](const TouchEvent& d) { return d.fingerId == e.fingerId; });
      if (e.phase == TouchPhase::Began && it == down.end()) down.push_back(e);
      else if (IsFinal(e.phase) && it != down.end()) down.erase(it);
      else if (it != down.end()) it->position = e.position;
    }
    return down;
  }

 private:
  void Refresh() {
    // Touches that ended last frame are gone; the others rest unless moved below.
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
      if (IsFinal(touches_[i].phase)) continue;
      touches_[kept] = touches_[i];
      touches_[kept].phase = TouchPhase::Stationary;
      touches_[kept].deltaPosition = {};
      ++kept;
    }
    count_ = kept;

    // Apply the queue in order. A finger that began or ended this frame takes its
    // later events in the next frame, so every phase is seen by the game.
    changed_.clear();
    size_t waiting = 0;
    for (size_t i = 0; i < pending_.size(); ++i) {
      const TouchEvent e = pending_[i];
      if (std::find(changed_.begin(), changed_.end(), e.fingerId) != changed_.end()) {
        pending_[waiting++] = e;
        continue;
      }
      if (Apply(e)) changed_.push_back(e.fingerId);
    }
    pending_.resize(waiting);

    backKey_ = backKeyPending_;
    backKeyPending_ = false;
    navigationKeys_ = navigationPending_;
    navigationPending_ = 0;
    scrollDelta_ = scrollPending_;
    scrollPosition_ = scrollPendingPosition_;
    scrollPending_ = {};
  }

  // True when the event changed the finger's phase to Began, Ended or Canceled.
  bool Apply(const TouchEvent& e) {
    Touch* touch = nullptr;
    for (int i = 0; i < count_; ++i)
      if (touches_[i].fingerId == e.fingerId) touch = &touches_[i];

    if (e.phase == TouchPhase::Began) {
      if (!touch) {
        if (count_ == Input::kMaxTouches) {
          Debug::LogWarning("Touch of finger " + std::to_string(e.fingerId) + " ignored: already " +
                            std::to_string(Input::kMaxTouches) + " touches on the screen");
          return false;
        }
        touch = &touches_[count_++];
      }
      // A finger that goes down again without having been lifted starts afresh.
      *touch = Touch{e.fingerId, e.position, {}, TouchPhase::Began};
      return true;
    }
    if (!touch) return false;  // moves and releases of a finger that is not down
    touch->deltaPosition = touch->deltaPosition + (e.position - touch->position);
    touch->position = e.position;
    if (e.phase == TouchPhase::Moved) {
      touch->phase = TouchPhase::Moved;
      return false;
    }
    if (IsFinal(e.phase)) {
      touch->phase = e.phase;
      return true;
    }
    return false;  // Stationary: the position is refreshed, the phase kept
  }

  Engine::HookId hook_ = 0;
  Touch touches_[Input::kMaxTouches];
  int count_ = 0;
  std::vector<TouchEvent> pending_;
  std::vector<int> changed_;  // fingers whose phase changed this frame
  static uint32_t Bit(NavigationKey key) { return 1u << static_cast<uint32_t>(key); }

  bool backKey_ = false;
  bool backKeyPending_ = false;
  uint32_t navigationKeys_ = 0;  // one bit per NavigationKey
  uint32_t navigationPending_ = 0;
  Vector2 scrollDelta_{};
  Vector2 scrollPosition_{};
  Vector2 scrollPending_{};
  Vector2 scrollPendingPosition_{};
};

}  // namespace

int Input::touchCount() { return TouchState::Instance().count(); }

Touch Input::GetTouch(int index) {
  TouchState& state = TouchState::Instance();
  if (index < 0 || index >= state.count()) {
    Debug::LogError("Input::GetTouch(" + std::to_string(index) + ") is out of range: " +
                    std::to_string(state.count()) + " touches this frame");
    return Touch{};
  }
  return state.at(index);
}

bool Input::backKeyPressedThisFrame() { return TouchState::Instance().backKey(); }

void Input::InjectTouch(int fingerId, Vector2 position, TouchPhase phase) {
  if (fingerId < 0) {
    Debug::LogError("Touch of finger " + std::to_string(fingerId) + " ignored: finger ids are not negative");
    return;
  }
  TouchState::Instance().Queue({fingerId, position, phase});
}

void Input::Tap(int fingerId, Vector2 position) {
  BeginTouch(fingerId, position);
  EndTouch(fingerId, position);
}

void Input::ConsumeKeys() { TouchState::Instance().ConsumeKeys(); }
void Input::InjectBackKey() { TouchState::Instance().QueueBackKey(); }

bool Input::navigationKeyPressedThisFrame(NavigationKey key) { return TouchState::Instance().navigationKey(key); }
void Input::InjectNavigationKey(NavigationKey key) { TouchState::Instance().QueueNavigationKey(key); }

Vector2 Input::mouseScrollDelta() { return TouchState::Instance().scrollDelta(); }
Vector2 Input::mouseScrollPosition() { return TouchState::Instance().scrollPosition(); }

void Input::InjectScroll(Vector2 position, Vector2 delta) {
  if (std::isnan(delta.x) || std::isnan(delta.y)) return;
  TouchState::Instance().QueueScroll(position, delta);
}

void Input::CancelAllTouches() {
  TouchState& state = TouchState::Instance();
  for (const TouchEvent& down : state.FingersDownAfterQueue())
    state.Queue({down.fingerId, down.position, TouchPhase::Canceled});
}

}  // namespace tilefall::platform
