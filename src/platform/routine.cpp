/*
 * Runs chains of coroutines and recycles their memory. Start ties a routine to a RoutineRun record
 * and resumes it; each awaitable writes into that record what the chain waits for, and the tick
 * methods read it to decide whom to resume. A nested routine shares its parent's record and hands
 * control back when it ends. Stopping only marks a chain: Compact destroys the marked ones once no
 * routine is being resumed. Coroutine frames then return to free lists held per thread.
 */
#include "platform/routine.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/debug.h"
#include "platform/frame_time.h"

namespace tilefall::platform {

// --- Frames ---

namespace {

constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kFrameClasses = 32;  // frames up to 2 KiB are kept for reuse

// The link lives inside the unused frame itself, so the lists need no memory of their own.
struct FreeFrame {
  FreeFrame* next;
};

struct FrameStore {
  std::array<FreeFrame*, kFrameClasses> free{};
  std::size_t kept = 0;
};

// Never destroyed: routines held by statics end after the thread's own objects.
FrameStore& Store() {
  thread_local FrameStore* store = new FrameStore();
  return *store;
}

// Rounds up to steps of 64, counted from 0: sizes 1 to 64 give 0, 65 gives 1, 2048 gives 31. 2049
// gives 32, which is past the lists.
std::size_t FrameClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep - 1; }

}  // namespace

void* RoutineFrames::Take(std::size_t size) {
  const std::size_t c = FrameClass(size);
  if (c >= kFrameClasses) return ::operator new(size);
  FrameStore& store = Store();
  if (FreeFrame* frame = store.free[c]) {
    store.free[c] = frame->next;
    --store.kept;
    return frame;
  }
  // Allocates the full step, not just `size`, so the block fits any later frame of its class: 100
  // bytes take 128.
  return ::operator new((c + 1) * kFrameStep);
}

// `size` must be the one passed to Take, as it alone decides which list the frame joins or whether
// it goes back to the heap.
void RoutineFrames::Give(void* frame, std::size_t size) noexcept {
  const std::size_t c = FrameClass(size);
  if (c >= kFrameClasses) {
    ::operator delete(frame);
    return;
  }
  FrameStore& store = Store();
  auto* node = static_cast<FreeFrame*>(frame);
  node->next = store.free[c];
  store.free[c] = node;
  ++store.kept;
}

// Counts the calling thread's store only.
std::size_t RoutineFrames::Kept() { return Store().kept; }

void* Routine::promise_type::operator new(std::size_t size) { return RoutineFrames::Take(size); }

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  RoutineFrames::Give(frame, size);
}

// --- Routines ---

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  // Passes control straight to the awaiting routine. The outermost routine has none, and the no-op
  // handle returns control to whoever resumed the chain.
  if (auto next = h.promise().continuation) return next;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  // The child writes its waits into the parent's record and becomes the leaf, so the next resume
  // goes to it and not to the parent. Returning its handle starts it at once, without a tick in
  // between.
  child.promise().run = parent.promise().run;
  child.promise().continuation = parent;
  if (auto* run = parent.promise().run) run->leaf = child;
  return child;
}

void Routine::NestedAwaiter::await_resume() {
  // Throws the child's error inside the parent, which may catch it or let it climb further up the
  // chain.
  if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

// Destroying a suspended frame runs the destructors of its locals, which may call back into the
// runner.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace {
void Suspend(Routine::Handle h, WaitKind kind, double target) {
  RoutineRun* run = h.promise().run;
  if (!run) return;  // awaited outside a runner: never resumed
  // The leaf may still name a nested routine that has ended; this points it at the one that is
  // really waiting.
  run->leaf = h;
  run->wait = kind;
  run->target = target;
  run->startTick = run->runner->CurrentTick();
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::NextTick, 0); }
void WaitForSeconds::await_suspend(Routine::Handle h) const {
  // The end time is fixed when the wait begins. Even a wait of 0 seconds lasts until a later tick,
  // because IsDue also checks the starting tick.
  Suspend(h, WaitKind::GameSeconds, Time::time() + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  Suspend(h, WaitKind::RealSeconds, Time::realtimeSinceStartup() + seconds);
}
void EndOfFrame::await_suspend(Routine::Handle h) const { Suspend(h, WaitKind::EndOfFrame, 0); }

namespace {
constexpr std::size_t kRoutineSlots = 32;  // chains running at once before the lists grow
constexpr std::size_t kSpareRuns = 8;      // run records made up front
}  // namespace

RoutineRunner::RoutineRunner() {
  entries_.reserve(kRoutineSlots);
  finished_.reserve(kRoutineSlots);
  spareRuns_.reserve(kRoutineSlots);
  for (std::size_t i = 0; i < kSpareRuns; ++i) spareRuns_.push_back(std::make_unique<RoutineRun>());
}

RoutineRunner::~RoutineRunner() {
  // Raised for good, so that a stop called from a dying routine's destructor does not start
  // Compact. The entries are moved out first, so such a call finds an empty list.
  ++depth_;
  std::vector<Entry> all = std::move(entries_);
  entries_.clear();
  all.clear();
}

RoutineHandle RoutineRunner::Start(Routine routine, GameObject* owner, const Component* ownerComponent) {
  // An empty or already finished routine is not taken on.
  if (!routine.Valid() || routine.Done()) return kNoRoutine;
  std::unique_ptr<RoutineRun> run;
  if (spareRuns_.empty()) {
    run = std::make_unique<RoutineRun>();
  } else {
    run = std::move(spareRuns_.back());
    spareRuns_.pop_back();
    *run = RoutineRun{};
  }
  // A reused record gets a fresh id, so a handle to the chain that had it before no longer
  // matches.
  run->id = nextId_++;
  run->runner = this;
  run->ownerObject = owner;
  run->ownerComponent = ownerComponent;
  run->leaf = routine.handle();
  run->startTick = tick_;
  // The record sits on the heap behind a unique_ptr, so this pointer holds when `entries_` grows
  // and moves its entries.
  routine.handle().promise().run = run.get();
  // Copied now because `run` is moved away next, and Compact may recycle the record if the routine
  // ends before its first wait.
  const RoutineHandle id = run->id;
  entries_.push_back(Entry{std::move(run), std::move(routine)});
  Resume(entries_.back());
  if (depth_ == 0) Compact();
  return id;
}

void RoutineRunner::Resume(Entry& entry) {
  RoutineRun* run = entry.run.get();
  Routine::Handle top = entry.routine.handle();
  // Cleared so that an old wait can't make the chain due again; the next awaitable sets a new one.
  run->wait = WaitKind::None;
  run->executing = true;
  // While this is above 0 Compact is not called, so a routine that stops itself does not have its
  // frame destroyed under it.
  ++depth_;
  run->leaf.resume();  // `entry` may move while the routine runs: only `run` and `top` are used after
  --depth_;
  run->executing = false;
  // The outermost routine being done means the whole chain has ended. An error that got this far
  // is logged and ends this chain only; the other chains go on.
  if (top.done()) {
    if (auto error = top.promise().exception) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        Debug::LogError(std::string("A routine stopped with an error: ") + e.what());
      } catch (...) {
        Debug::LogError("A routine stopped with an unknown error");
      }
    }
    run->stopped = true;
  }
}

bool RoutineRunner::IsDue(const RoutineRun& run) const {
  // `executing` keeps a tick made from inside a routine from resuming that same routine. A wait
  // begun in tick 10 is due in tick 11 at the earliest.
  if (run.stopped || run.executing || run.startTick >= tick_) return false;
  switch (run.wait) {
    case WaitKind::NextTick: return true;
    case WaitKind::GameSeconds: return Time::time() >= run.target;
    case WaitKind::RealSeconds: return Time::realtimeSinceStartup() >= run.target;
    // Left to TickEndOfFrame.
    case WaitKind::EndOfFrame: return false;
    case WaitKind::None: return false;
  }
  return false;
}

void RoutineRunner::Tick() {
  // Advanced before the loop, so waits begun since the last tick can be due in this one.
  ++tick_;
  // Chains started during this tick are appended and not resumed again in it.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    // Indexed anew each time, since a resumed routine may start others and make the vector
    // reallocate.
    if (IsDue(*entries_[i].run)) Resume(entries_[i]);
  }
  if (depth_ == 0) Compact();
}

// Neither advances the tick nor checks `startTick`, so a wait begun in the current tick can end in
// it. A chain that waits for the end of the frame again is left for the next call, as each entry
// is visited once.
void RoutineRunner::TickEndOfFrame() {
  const size_t count = entries_.size();
  for (size_t i = 0; i < count && i < entries_.size(); ++i) {
    auto& run = *entries_[i].run;
    if (!run.stopped && !run.executing && run.wait == WaitKind::EndOfFrame) Resume(entries_[i]);
  }
  if (depth_ == 0) Compact();
}

// Called from inside a routine this only sets the mark, and the frame lives on until a later
// Compact. An unknown handle does nothing.
void RoutineRunner::Stop(RoutineHandle handle) {
  for (auto& e : entries_)
    if (e.run->id == handle) e.run->stopped = true;
  if (depth_ == 0) Compact();
}

void RoutineRunner::StopAllOwnedBy(const GameObject* owner) {
  for (auto& e : entries_)
    if (e.run->ownerObject == owner) e.run->stopped = true;
  if (depth_ == 0) Compact();
}

// Compares pointers only, so null matches the chains started without a component.
void RoutineRunner::StopAllOwnedBy(const Component* owner) {
  for (auto& e : entries_)
    if (e.run->ownerComponent == owner) e.run->stopped = true;
  if (depth_ == 0) Compact();
}

void RoutineRunner::StopAll() {
  for (auto& e : entries_) e.run->stopped = true;
  if (depth_ == 0) Compact();
}

// A stopped chain can stay listed until Compact runs, so the mark is checked as well as the id.
bool RoutineRunner::IsRunning(RoutineHandle handle) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.run->id == handle && !e.run->stopped; });
}

size_t RoutineRunner::Count() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.run->stopped; });
}

void RoutineRunner::Compact() {
  if (std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.run->stopped; })) return;
  // Destroying a coroutine frame can run destructors that stop other routines:
  // move the stopped entries out first, then let them go. Order of the rest is kept.
  // The lists and run records are kept for the next chains.
  size_t kept = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].run->stopped) {
      finished_.push_back(std::move(entries_[i]));
    } else {
      // Closes the gaps in place: of A, B, C with B stopped, A stays, C moves to index 1 and the
      // tail is erased.
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      ++kept;
    }
  }
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
  // Stops called by the destructors below only set marks, so `finished_` is not changed while it
  // is being walked. Chains marked that way go in a later Compact.
  ++depth_;
  for (Entry& entry : finished_) {
    entry.routine = Routine();  // the frame goes first: it may still name its run
    spareRuns_.push_back(std::move(entry.run));
  }
  finished_.clear();
  --depth_;
}

}  // namespace tilefall::platform
