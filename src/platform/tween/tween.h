#pragma once
// Handles to value tweens and sequences. A handle is a small copyable reference
// to a pooled record in the tween runner; it goes stale (every call a no-op,
// IsActive() false) once its tween completes, is killed, or its bound object is
// destroyed. Made through `Tweens` (tweens.h).
#include <cstdint>
#include <functional>

#include "platform/tween/ease.h"

namespace tilefall::platform {

class GameObject;
class TweenRunner;

class Tween {
 public:
  Tween() = default;

  // Alive: not yet completed or killed, and its bound object (if any) still there.
  bool IsActive() const;
  // Alive and not paused.
  bool IsPlaying() const;

  // Set-up; meant for before the first frame of the tween, but safe at any time.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetIgnoreTimeScale(bool ignore);
  Tween& OnComplete(std::function<void()> onComplete);
  // The tween dies, without completing, when this object is destroyed.
  Tween& BindTo(GameObject* object);

  // Stops the tween where it stands; its completion callback is not called.
  void Kill();
  void Pause();
  void Play();  // resumes a paused tween

  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenRunner;
  friend class Sequence;
  Tween(uint32_t index, uint64_t serial) : index_(index), serial_(serial) {}

  uint32_t index_ = 0;
  uint64_t serial_ = 0;  // 0: refers to nothing
};

// A tween made of steps played one after another: tweens, pauses and calls. The
// whole list repeats `loops` times (-1: for ever); its completion callback runs
// once after the last loop.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // Takes the tween (or sequence) over: it no longer runs on its own.
  Sequence& Append(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& SetLoops(int32_t loops);
  // Loops played to their end so far.
  int32_t CompletedLoops() const;

 private:
  friend class TweenRunner;
  Sequence(uint32_t index, uint64_t serial) : Tween(index, serial) {}
};

}  // namespace tilefall::platform
