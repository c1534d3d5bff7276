#pragma once
// Resumable routines as C++20 coroutines. A routine is a function returning
// `Routine` that suspends with `co_await NextFrame()`, `WaitForSeconds(s)` (game
// time), `WaitForSecondsRealtime(s)`, `EndOfFrame()` or another routine (nested: the
// outer one resumes when the inner one ends). Routines run inside a RoutineRunner:
// the engine's own (started on a scene object, stopped with it) or a scheduler's.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace tilefall::platform {

class GameObject;
class Component;
class RoutineRunner;

enum class WaitKind { None, NextTick, GameSeconds, RealSeconds, EndOfFrame };

// State shared by every coroutine of one running routine chain.
struct RoutineRun {
  uint64_t id = 0;
  RoutineRunner* runner = nullptr;
  GameObject* ownerObject = nullptr;
  const Component* ownerComponent = nullptr;
  std::coroutine_handle<> leaf;  // the innermost coroutine, resumed next
  WaitKind wait = WaitKind::None;
  int64_t startTick = 0;  // tick in which the wait began: never resumed in that same tick
  double target = 0;      // time the wait ends, for timed waits
  bool stopped = false;
  bool executing = false;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineRun* run = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr exception;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
    // Frames come from a recycling store (RoutineFrames), so a routine started
    // during play reuses the memory of one that ended.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;
  };

  // Awaiting a routine runs it nested; the awaiting routine continues when it ends.
  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume();
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  NestedAwaiter operator co_await() && { return NestedAwaiter{handle_}; }

 private:
  Handle handle_;
};

// Awaitables. Each records on the running chain what it waits for.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// The memory of routine frames, by size in steps of 64 bytes up to 2 KiB, kept
// for reuse once a routine ends (larger frames go to the heap each time). Per
// thread: frames are made and ended on the thread that runs them.
struct RoutineFrames {
  static void* Take(std::size_t size);
  static void Give(void* frame, std::size_t size) noexcept;
  // Frames kept for reuse now, for tests and benchmarks.
  static std::size_t Kept();
};

using RoutineHandle = uint64_t;
inline constexpr RoutineHandle kNoRoutine = 0;

// Runs a set of routine chains. `Tick` resumes every chain whose wait is over;
// one tick is one frame for the engine's runner, one period for a slow stage.
class RoutineRunner {
 public:
  RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  // Runs the routine at once up to its first wait, then on later ticks.
  RoutineHandle Start(Routine routine, GameObject* owner = nullptr, const Component* ownerComponent = nullptr);
  void Stop(RoutineHandle handle);
  void StopAllOwnedBy(const GameObject* owner);
  void StopAllOwnedBy(const Component* owner);
  void StopAll();
  bool IsRunning(RoutineHandle handle) const;
  size_t Count() const;

  void Tick();
  // Resumes the chains waiting for the end of the current frame.
  void TickEndOfFrame();
  int64_t CurrentTick() const { return tick_; }

 private:
  struct Entry {
    std::unique_ptr<RoutineRun> run;
    Routine routine;
  };
  void Resume(Entry& entry);
  bool IsDue(const RoutineRun& run) const;
  void Compact();

  std::vector<Entry> entries_;
  std::vector<Entry> finished_;                      // reused by Compact
  std::vector<std::unique_ptr<RoutineRun>> spareRuns_;  // run records of ended chains, for reuse
  int64_t tick_ = 0;
  uint64_t nextId_ = 1;
  int depth_ = 0;  // > 0 while resuming: removals wait for compaction
};

}  // namespace tilefall::platform
