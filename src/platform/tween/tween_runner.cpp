// The tween runner and the tween and sequence handles (tween_runner.h, tween.h). Sections:
//   Pool       the records, reused by index and told apart by serial
//   Making     new tweens and sequences, killing them
//   Stepping   the per-frame advance of values and sequences
//   Handles    Tween and Sequence, which reach their record through the runner
#include "platform/tween/tween_runner.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/debug.h"
#include "platform/game_object.h"

namespace tilefall::platform {
namespace {

// Serials are unique for the life of the process, so a handle kept across a world
// reset never matches a record of the next runner.
uint64_t g_nextSerial = 1;

// Calls a callback held in a record without letting the callback destroy the very
// function that is running (it may replace its own callback, or the record's).
template <typename... Args>
void CallKept(std::function<void(Args...)>& slot, Args... args) {
  if (!slot) return;
  // Moved out to a local, so the running function stays alive even if the callback assigns a new
  // one to the slot.
  auto call = std::move(slot);
  slot = nullptr;
  call(args...);
  // A still empty slot means the callback set no successor, so the old one goes back for the next
  // frame or loop.
  if (!slot) slot = std::move(call);
}

// NaN needs its own test, since NaN < 0 is false.
double SaneSeconds(float seconds, const char* what) {
  if (std::isnan(seconds) || seconds < 0) {
    Debug::LogError(std::string("Tween ") + what + " must be zero or more seconds; 0 is used");
    return 0;
  }
  return seconds;
}

}  // namespace

TweenRunner::TweenRunner() {
  hook_ = Engine::Instance().AddHook(FrameStage::LateWork, [this] { StepAll(); });
}

// The hook's lambda holds this, so it must not outlive the runner.
TweenRunner::~TweenRunner() { Engine::Instance().RemoveHook(hook_); }

// Unlike Instance(), makes no runner when there is none, so calls on old handles stay without
// effect.
TweenRunner* TweenRunner::Existing() { return IsInstanceValid() ? &Instance() : nullptr; }

// --- Pool ---

TweenRunner::Record* TweenRunner::Find(uint32_t index, uint64_t serial) {
  // Serial 0 marks both an empty handle and a released record; without this test a default handle
  // (0, 0) would match a freed record 0. The range test covers handles from an earlier runner that
  // had more records.
  if (serial == 0 || index >= records_.size()) return nullptr;
  Record* r = records_[index].get();
  return r->serial == serial ? r : nullptr;
}

const TweenRunner::Record* TweenRunner::Find(uint32_t index, uint64_t serial) const {
  return const_cast<TweenRunner*>(this)->Find(index, serial);
}

// Takes the most recently freed index, else grows the pool. Records are held by pointer, so a
// Record& stays valid while callbacks make more tweens.
uint32_t TweenRunner::Acquire(Kind kind) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(records_.size());
    records_.push_back(std::make_unique<Record>());
  }
  Record& r = *records_[index];
  auto steps = std::move(r.steps);  // keep the capacity for the next sequence
  r = Record{};
  steps.clear();
  r.steps = std::move(steps);
  // The new serial is what makes handles to the index's former tween go stale.
  r.serial = g_nextSerial++;
  r.kind = kind;
  r.state = State::Running;
  r.createdFrame = Engine::Instance().Time().frameCount;
  active_.push_back(index);
  return index;
}

void TweenRunner::Release(uint32_t index) {
  Record& r = *records_[index];
  // Keeps an index from entering the free list twice, which would hand one record to two tweens.
  if (r.state == State::Free) return;
  r.state = State::Free;
  r.serial = 0;
  // Steps left the active list when their sequence took them, so their records go back to the pool
  // through it.
  for (const Step& step : r.steps)
    if (step.type == Step::Type::Tween)
      if (Find(step.index, step.serial)) Release(step.index);
  r.steps.clear();
  r.onStepF = nullptr;
  r.onStepI = nullptr;
  r.onComplete = nullptr;
  r.boundObject.reset();
  free_.push_back(index);
}

// Only marks the record and its steps; StepAll releases them later. A callback can therefore kill
// its own tween while its function and record are still in use. No completion callback runs here.
void TweenRunner::Kill(Record& r) {
  if (r.state != State::Running) return;
  r.state = State::Done;
  for (const Step& step : r.steps)
    if (step.type == Step::Type::Tween)
      if (Record* child = Find(step.index, step.serial)) Kill(*child);
}

bool TweenRunner::BoundObjectGone(const Record& r) const {
  // The flag tells an unbound tween from one whose object is gone: both have an empty lock().
  if (!r.bound) return false;
  auto object = r.boundObject.lock();
  return !object || object->IsDestroyed();
}

// --- Making ---

template <typename T>
Tween TweenRunner::NewValue(T from, T to, float duration, std::function<void(T)> onStep) {
  const double seconds = SaneSeconds(duration, "duration");
  const uint32_t index = Acquire(std::is_same_v<T, float> ? Kind::Float : Kind::Int);
  Record& r = *records_[index];
  if constexpr (std::is_same_v<T, float>) {
    r.fromF = from;
    r.toF = to;
    r.onStepF = std::move(onStep);
  } else {
    r.fromI = from;
    r.toI = to;
    r.onStepI = std::move(onStep);
  }
  r.duration = seconds;
  return Tween(index, r.serial);
}

// The template's body is in this source file, so the two supported types are instantiated here for
// other callers.
template Tween TweenRunner::NewValue<float>(float, float, float, std::function<void(float)>);
template Tween TweenRunner::NewValue<int32_t>(int32_t, int32_t, float, std::function<void(int32_t)>);

Sequence TweenRunner::NewSequence() {
  const uint32_t index = Acquire(Kind::Sequence);
  return Sequence(index, records_[index]->serial);
}

void TweenRunner::KillBoundTo(const GameObject* object) {
  if (!object) return;
  // Walks the whole pool rather than the active list, so that bound tweens inside sequences are
  // found too.
  for (auto& r : records_) {
    if (r->state != State::Running || !r->bound) continue;
    auto bound = r->boundObject.lock();
    if (bound.get() == object) Kill(*r);
  }
}

void TweenRunner::KillAll() {
  for (auto& r : records_) Kill(*r);
}

// Paused tweens count; steps of a sequence do not, as the sequence stands for them.
size_t TweenRunner::ActiveCount() const {
  size_t count = 0;
  for (uint32_t index : active_) {
    const Record& r = *records_[index];
    if (r.state == State::Running && !r.inSequence && !BoundObjectGone(r)) ++count;
  }
  return count;
}

// --- Stepping ---

void TweenRunner::StepAll() {
  const FrameTime& time = Engine::Instance().Time();
  const size_t count = active_.size();  // tweens made during this step start next frame
  for (size_t i = 0; i < count; ++i) {
    // Read by index, since a callback that makes a tween may reallocate active_.
    Record& r = *records_[active_[i]];
    if (r.state != State::Running || r.inSequence) continue;
    // A tween made earlier in the same frame waits as well: made in frame 10, it takes its first
    // step in frame 11.
    if (r.createdFrame >= time.frameCount) continue;
    // Tested before the pause, so a paused tween does not outlive its object.
    if (BoundObjectGone(r)) {
      Kill(r);
      continue;
    }
    if (r.paused) continue;
    // The choice is made for the outermost tween; the steps of a sequence receive its time,
    // whatever their own setting.
    const double dt = r.ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    double leftover = 0;
    // The last step's callback may have killed the tween, and a killed tween must not report
    // completion.
    if (Advance(r, dt, leftover) && r.state == State::Running) {
      Kill(r);  // done: it and its steps stop before its completion callback runs
      CallKept(r.onComplete);
    }
  }

  // Let go of finished records; their callbacks are no longer running.
  releaseScratch_.clear();
  size_t kept = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    const uint32_t index = active_[i];
    const Record& r = *records_[index];
    // Packs the survivors in place, keeping their order: [3, 5, 7] with 5 finished becomes [3, 7].
    // Records in a sequence drop out without being released, as the sequence still uses them.
    if (r.state == State::Running && !r.inSequence) {
      active_[kept++] = index;
    } else if (!r.inSequence) {
      releaseScratch_.push_back(index);
    }
  }
  active_.resize(kept);
  for (uint32_t index : releaseScratch_) Release(index);
  releaseScratch_.clear();
}

// True when the record reached its end; leftover then holds the time that was not used, for the
// next step of a sequence.
bool TweenRunner::Advance(Record& r, double dt, double& leftover) {
  return r.kind == Kind::Sequence ? AdvanceSequence(r, dt, leftover) : AdvanceValue(r, dt, leftover);
}

bool TweenRunner::AdvanceValue(Record& r, double dt, double& leftover) {
  r.elapsed += dt;
  const double run = r.elapsed - r.delay;
  // At exactly the end of the delay a tween with a duration still waits, while one of zero length
  // goes on and finishes.
  if (run < 0 || (run == 0 && r.duration > 0)) return false;  // still in its delay
  if (run >= r.duration) {
    // With delay 0.5, duration 1 and elapsed 1.7, run is 1.2: the end value is emitted and 0.2 s
    // is left over. A zero duration always ends here, so the division below never sees it.
    leftover = run - r.duration;
    Emit(r, 1.0);
    return true;
  }
  Emit(r, EaseProgress(r.ease, run / r.duration));
  return false;
}

void TweenRunner::Emit(Record& r, double progress) {
  if (r.state != State::Running) return;
  if (r.kind == Kind::Float) {
    CallKept(r.onStepF, LerpExact(r.fromF, r.toF, progress));
  } else {
    // The difference is taken in double because two int32_t ends can lie further apart than
    // int32_t holds. Halves round away from zero: 0 to 10 at 0.25 gives 2.5, so 3.
    const int32_t value =
        progress >= 1 ? r.toI
                      : static_cast<int32_t>(std::lround(r.fromI + (static_cast<double>(r.toI) - r.fromI) * progress));
    CallKept(r.onStepI, value);
  }
}

bool TweenRunner::AdvanceSequence(Record& s, double dt, double& leftover) {
  // The delay is served once, before the first loop. With delay 0.5, elapsed 0.4 and dt 0.2, the
  // first step receives the 0.1 s beyond it.
  if (s.elapsed < s.delay) {
    s.elapsed += dt;
    if (s.elapsed <= s.delay) return false;
    dt = s.elapsed - s.delay;
  }
  double remaining = dt;
  double remainingAtLoopStart = remaining;
  // Plays as many steps as the frame's time covers: for a looped 0.1 s interval, 0.25 s finishes
  // two loops and leaves 0.05 s in stepElapsed for the next frame. The state is tested each round
  // because a callback may kill the sequence.
  while (s.state == State::Running) {
    if (s.cursor >= s.steps.size()) {
      s.loopsDone += 1;
      // A negative count never ends the sequence here.
      if (s.loops >= 0 && s.loopsDone >= s.loops) {
        leftover = remaining;
        return true;
      }
      s.cursor = 0;
      s.stepElapsed = 0;
      for (const Step& step : s.steps)
        if (step.type == Step::Type::Tween)
          if (Record* child = Find(step.index, step.serial)) Restart(*child);
      // A loop that took no time would spin for ever within one frame: go on next frame.
      if (remaining >= remainingAtLoopStart) return false;
      remainingAtLoopStart = remaining;
      continue;
    }
    const size_t at = s.cursor;
    switch (s.steps[at].type) {
      case Step::Type::Interval: {
        // Collects time over several frames; what goes beyond the interval passes to the next
        // step.
        s.stepElapsed += remaining;
        if (s.stepElapsed < s.steps[at].seconds) return false;
        remaining = s.stepElapsed - s.steps[at].seconds;
        s.stepElapsed = 0;
        s.cursor += 1;
        break;
      }
      case Step::Type::Callback: {
        // Moved on before the call, so the position is already right whatever the callback does.
        // Below, the step is reached by index, since an append may move the array.
        s.cursor += 1;
        // The callback may append to this sequence (moving the steps) or kill it.
        auto call = std::move(s.steps[at].call);
        s.steps[at].call = nullptr;
        if (call) call();
        // Put back so that the next loop can call it again.
        if (at < s.steps.size() && !s.steps[at].call) s.steps[at].call = std::move(call);
        break;
      }
      case Step::Type::Tween: {
        Record* child = Find(s.steps[at].index, s.steps[at].serial);
        if (!child || child->state != State::Running) {  // killed on its own: skipped
          s.cursor += 1;
          break;
        }
        // Losing a step's object ends that step alone; the sequence goes on without spending time
        // on it.
        if (BoundObjectGone(*child)) {
          Kill(*child);
          s.cursor += 1;
          break;
        }
        // A paused step holds up the whole sequence, and the rest of this frame's time is dropped.
        if (child->paused) return false;
        double left = 0;
        if (!Advance(*child, remaining, left)) return false;
        remaining = left;
        s.cursor += 1;
        // A finished step stays Running, unlike a finished tween outside a sequence, so that
        // Restart can rewind it for the next loop. Its completion callback thus runs once per
        // loop, and not at all if its last value callback killed it.
        if (child->state == State::Running) CallKept(child->onComplete);
        break;
      }
    }
  }
  // Reached when a callback killed the sequence: not a completion, so the caller runs no
  // completion callback.
  return false;
}

// Rewinds a record and, for a sequence, its steps at every depth. Killed ones stay dead. Since
// elapsed counts the delay too, a step waits out its delay again in each loop.
void TweenRunner::Restart(Record& r) {
  if (r.state != State::Running) return;
  r.elapsed = 0;
  if (r.kind != Kind::Sequence) return;
  r.cursor = 0;
  r.stepElapsed = 0;
  r.loopsDone = 0;
  for (const Step& step : r.steps)
    if (step.type == Step::Type::Tween)
      if (Record* child = Find(step.index, step.serial)) Restart(*child);
}

// --- Handles ---

bool Tween::IsActive() const {
  const TweenRunner* run = TweenRunner::Existing();
  const TweenRunner::Record* r = run ? run->Find(index_, serial_) : nullptr;
  // A lost object counts at once, before StepAll has got round to killing the tween.
  return r && r->state == TweenRunner::State::Running && !run->BoundObjectGone(*r);
}

bool Tween::IsPlaying() const {
  if (!IsActive()) return false;
  // IsActive has just found both the runner and the record, so neither pointer is null.
  return !TweenRunner::Existing()->Find(index_, serial_)->paused;
}

Tween& Tween::SetDelay(float seconds) {
  if (TweenRunner* run = TweenRunner::Existing())
    if (auto* r = run->Find(index_, serial_)) r->delay = SaneSeconds(seconds, "delay");
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRunner* run = TweenRunner::Existing())
    if (auto* r = run->Find(index_, serial_)) r->ease = ease;
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (TweenRunner* run = TweenRunner::Existing())
    if (auto* r = run->Find(index_, serial_)) r->ignoreTimeScale = ignore;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> onComplete) {
  if (TweenRunner* run = TweenRunner::Existing())
    if (auto* r = run->Find(index_, serial_)) r->onComplete = std::move(onComplete);
  return *this;
}

Tween& Tween::BindTo(GameObject* object) {
  if (TweenRunner* run = TweenRunner::Existing()) {
    if (auto* r = run->Find(index_, serial_)) {
      // A null object removes the binding, and the tween then lives on its own.
      r->bound = object != nullptr;
      r->boundObject = object ? object->Weak() : std::weak_ptr<GameObject>();
    }
  }
  return *this;
}

void Tween::Kill() {
  if (TweenRunner* run = TweenRunner::Existing())
    if (auto* r = run->Find(index_, serial_)) run->Kill(*r);
}

void Tween::Pause() {
  if (TweenRunner* run = TweenRunner::Existing())
    if (auto* r = run->Find(index_, serial_)) r->paused = true;
}

void Tween::Play() {
  if (TweenRunner* run = TweenRunner::Existing())
    if (auto* r = run->Find(index_, serial_)) r->paused = false;
}

Sequence& Sequence::Append(const Tween& tween) {
  TweenRunner* run = TweenRunner::Existing();
  auto* s = run ? run->Find(index_, serial_) : nullptr;
  if (!s || s->state != TweenRunner::State::Running) {
    Debug::LogError("A finished or killed sequence cannot take more steps");
    return *this;
  }
  auto* t = run->Find(tween.index_, tween.serial_);
  if (!t || t->state != TweenRunner::State::Running) {
    Debug::LogError("A sequence cannot take a tween that has finished or been killed");
    return *this;
  }
  // The mark stays until the record is reused, so a tween belongs to one sequence at most and its
  // record has one owner to release it.
  if (t->inSequence) {
    Debug::LogError("A tween already in a sequence cannot be appended to another");
    return *this;
  }
  // Appending a sequence into itself or into one of its own steps would never end.
  struct Walk {
    // Searches the tween to be added, at every depth, for this sequence's serial; the first test
    // catches a sequence appended to itself.
    static bool Contains(TweenRunner& run, const TweenRunner::Record& outer, uint64_t serial) {
      if (outer.serial == serial) return true;
      for (const auto& step : outer.steps)
        if (step.type == TweenRunner::Step::Type::Tween)
          if (auto* child = run.Find(step.index, step.serial))
            if (Contains(run, *child, serial)) return true;
      return false;
    }
  };
  if (Walk::Contains(*run, *t, serial_)) {
    Debug::LogError("A sequence cannot contain itself");
    return *this;
  }
  // From now on StepAll leaves the tween to its sequence.
  t->inSequence = true;
  // Progress made on its own is discarded: a tween that already ran 0.3 s starts from its
  // beginning as a step.
  run->Restart(*t);
  TweenRunner::Step step;
  step.type = TweenRunner::Step::Type::Tween;
  step.index = tween.index_;
  step.serial = tween.serial_;
  s->steps.push_back(std::move(step));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  TweenRunner* run = TweenRunner::Existing();
  auto* s = run ? run->Find(index_, serial_) : nullptr;
  if (!s || s->state != TweenRunner::State::Running) {
    Debug::LogError("A finished or killed sequence cannot take more steps");
    return *this;
  }
  TweenRunner::Step step;
  step.type = TweenRunner::Step::Type::Interval;
  step.seconds = SaneSeconds(seconds, "interval");
  s->steps.push_back(std::move(step));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  // An empty callback is dropped before the sequence is looked up, so it logs nothing even on a
  // finished one.
  if (!callback) return *this;
  TweenRunner* run = TweenRunner::Existing();
  auto* s = run ? run->Find(index_, serial_) : nullptr;
  if (!s || s->state != TweenRunner::State::Running) {
    Debug::LogError("A finished or killed sequence cannot take more steps");
    return *this;
  }
  TweenRunner::Step step;
  step.type = TweenRunner::Step::Type::Callback;
  step.call = std::move(callback);
  s->steps.push_back(std::move(step));
  return *this;
}

Sequence& Sequence::SetLoops(int32_t loops) {
  TweenRunner* run = TweenRunner::Existing();
  auto* s = run ? run->Find(index_, serial_) : nullptr;
  if (!s) return *this;
  if (loops == 0 || loops < -1) {
    Debug::LogError("Sequence loops must be -1 (for ever) or at least 1; got " + std::to_string(loops) +
                    ", 1 is used");
    loops = 1;
  }
  // Compared with loopsDone at the end of each loop: with 3, the third end finishes the sequence.
  s->loops = loops;
  return *this;
}

int32_t Sequence::CompletedLoops() const {
  const TweenRunner* run = TweenRunner::Existing();
  const auto* s = run ? run->Find(index_, serial_) : nullptr;
  // Still readable in the sequence's own completion callback, as the record is released after it;
  // 0 once the handle is stale.
  return s ? s->loopsDone : 0;
}

}  // namespace tilefall::platform
