#pragma once
// Owner and stepper of every value tween and sequence. Records live in a pool and
// are reused, so frames in steady state allocate nothing. The runner is a plain
// singleton: `Engine::ResetWorld()` drops it together with its frame hook, and
// the first use afterwards makes a fresh one that hooks itself in again.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/singleton.h"
#include "platform/tween/tween.h"

namespace tilefall::platform {

class TweenRunner : public Singleton<TweenRunner> {
 public:
  TweenRunner();
  ~TweenRunner();

  // The running runner, or nullptr: handle calls never bring one up just to find nothing.
  static TweenRunner* Existing();

  // A value tween of a float or an int32_t from `from` to `to` over `duration` seconds.
  template <typename T>
  Tween NewValue(T from, T to, float duration, std::function<void(T)> onStep);
  Sequence NewSequence();

  void KillBoundTo(const GameObject* object);
  void KillAll();
  size_t ActiveCount() const;
  size_t PoolSize() const { return records_.size(); }

 private:
  friend class Tween;
  friend class Sequence;

  enum class Kind { Float, Int, Sequence };
  enum class State { Free, Running, Done };

  struct Step {
    enum class Type { Tween, Interval, Callback };
    Type type = Type::Interval;
    uint32_t index = 0;
    uint64_t serial = 0;
    double seconds = 0;
    std::function<void()> call;
  };

  struct Record {
    uint64_t serial = 0;
    Kind kind = Kind::Float;
    State state = State::Free;
    bool paused = false;
    bool ignoreTimeScale = false;
    bool inSequence = false;  // run by its sequence, not on its own
    int64_t createdFrame = 0;
    double elapsed = 0;
    double delay = 0;
    double duration = 0;
    Ease ease = Ease::Linear;
    float fromF = 0, toF = 0;
    int32_t fromI = 0, toI = 0;
    std::function<void(float)> onStepF;
    std::function<void(int32_t)> onStepI;
    std::function<void()> onComplete;
    bool bound = false;
    std::weak_ptr<GameObject> boundObject;
    // Sequences.
    std::vector<Step> steps;
    size_t cursor = 0;
    double stepElapsed = 0;
    int32_t loops = 1;
    int32_t loopsDone = 0;
  };

  Record* Find(uint32_t index, uint64_t serial);
  const Record* Find(uint32_t index, uint64_t serial) const;
  uint32_t Acquire(Kind kind);
  void Release(uint32_t index);
  void Kill(Record& record);
  bool BoundObjectGone(const Record& record) const;

  void StepAll();
  // Advances by dt; true when finished this call, with the unused part of dt in `leftover`.
  bool Advance(Record& record, double dt, double& leftover);
  bool AdvanceValue(Record& record, double dt, double& leftover);
  bool AdvanceSequence(Record& record, double dt, double& leftover);
  void Emit(Record& record, double progress);
  void Restart(Record& record);

  std::vector<std::unique_ptr<Record>> records_;  // stable addresses: callbacks may add records mid-step
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // records running on their own, in creation order
  std::vector<uint32_t> releaseScratch_;
  Engine::HookId hook_ = 0;
};

extern template Tween TweenRunner::NewValue<float>(float, float, float, std::function<void(float)>);
extern template Tween TweenRunner::NewValue<int32_t>(int32_t, int32_t, float, std::function<void(int32_t)>);

}  // namespace tilefall::platform
