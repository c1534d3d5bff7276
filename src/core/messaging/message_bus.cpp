/*
 * Passes messages to handlers, either at once or through a ring buffer emptied by a late-work
 * frame hook. Push stamps a message with the current frame, Deliver takes messages from the front,
 * and both routes end in DispatchMessage, the one place where handlers are called. Handlers may
 * subscribe, unsubscribe or post while they run, so the lists and the queue are kept consistent
 * around each call. Nothing here takes a lock, so calls must come from one thread.
 */
#include "core/messaging/message_bus.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

#include "platform/debug.h"

namespace tilefall {

// --- MessageHandler ---

MessageHandler::MessageHandler(void (*function)(const Message&)) {
  if (function) call_ = function;
  SetIdentity(nullptr, function);
}

MessageHandler::MessageHandler(const void* owner, int tag, Function function) : call_(std::move(function)) {
  SetIdentity(owner, tag);
}

// A std::function cannot be compared with another, so equality rests on the object, the pointer
// bytes and the pointer type. Unused bytes of method_ stay zero, which lets shorter pointers
// compare as whole arrays.
bool MessageHandler::operator==(const MessageHandler& other) const {
  if (object_ != other.object_ || method_ != other.method_) return false;
  // The same address, or null on both sides, settles it quickly. One type can have several
  // type_info objects across shared libraries, so differing addresses still need the comparison by
  // value.
  if (kind_ == other.kind_) return true;
  return kind_ && other.kind_ && *kind_ == *other.kind_;
}

// --- MessageBus ---

namespace {
// These three are starting sizes, not limits: the containers grow beyond them.
constexpr size_t kKindsCapacity = 50;
constexpr size_t kHandlersCapacity = 20;
constexpr size_t kQueueCapacity = 25;

void LogHandlerFailure(MessageBusType type, const char* what) {
  std::string line = "MessageBus: a handler of " + std::string(MessageBusTypeName(type));
  if (!*MessageBusTypeName(type)) line += std::to_string(static_cast<int32_t>(type));
  line += " failed";
  if (what) line += std::string(": ") + what;
  platform::Debug::LogError(line);
}
}  // namespace

void MessageBus::Awake() {
  listeners.reserve(kKindsCapacity);
  // The emptiness test lets Awake and Initialize run in either order without disturbing messages
  // already queued.
  if (normalMSGs.empty()) normalMSGs.resize(kQueueCapacity);
  // Every bus delivers from its creation on; a world reset destroys it with its
  // hook, and the next bus attaches its own.
  hook_ = platform::Engine::Instance().AddHook(platform::FrameStage::LateWork, [this] { Deliver(); });
}

void MessageBus::OnDestroy() {
  // The hook's lambda holds `this`, so it must be gone before the bus is.
  if (hook_) platform::Engine::Instance().RemoveHook(hook_);
  hook_ = 0;
}

void MessageBus::Initialize() {
  if (normalMSGs.empty()) normalMSGs.resize(kQueueCapacity);
}

void MessageBus::Subscribe(MessageBusType type, MessageHandler handler) {
  if (!handler) {
    platform::Debug::LogError("MessageBus: ignoring an empty handler for " + std::string(MessageBusTypeName(type)));
    return;
  }
  HandlerList& list = listeners[type];
  if (list.handlers.capacity() == 0) list.handlers.reserve(kHandlersCapacity);
  // Repeats are not filtered: a handler subscribed twice is called twice and needs two Unsubscribe
  // calls. Shared ownership lets a running dispatch keep a handler that is being removed.
  list.handlers.push_back(std::make_shared<const MessageHandler>(std::move(handler)));
}

void MessageBus::Unsubscribe(MessageBusType type, const MessageHandler& handler) {
  auto it = listeners.find(type);
  if (it == listeners.end()) return;
  HandlerList& list = it->second;
  auto found = std::find_if(list.handlers.begin(), list.handlers.end(),
                            [&](const auto& h) { return h && *h == handler; });
  if (found == list.handlers.end()) return;
  if (list.dispatching > 0) {
    // A dispatch walks this list by position: leave a hole so no one is skipped.
    found->reset();
    list.holes = true;
  } else {
    list.handlers.erase(found);
  }
}

size_t MessageBus::HandlerCount(MessageBusType type) const {
  auto it = listeners.find(type);
  if (it == listeners.end()) return 0;
  // Holes left by removals during a dispatch are not counted.
  return static_cast<size_t>(std::count_if(it->second.handlers.begin(), it->second.handlers.end(),
                                           [](const auto& h) { return h != nullptr; }));
}

void MessageBus::SendMessage(std::shared_ptr<Message> message, bool immidiately) {
  if (!message) {
    platform::Debug::LogError("MessageBus: ignoring an absent message");
    return;
  }
  // Immediate delivery bypasses the queue, so it overtakes messages posted earlier.
  if (immidiately)
    DispatchMessage(*message);
  else
    Push(std::move(message));
}

void MessageBus::Annouce(std::shared_ptr<Message> message) { Instance().SendMessage(std::move(message), false); }

void MessageBus::Annouce(MessageBusType type, std::any data) {
  Instance().SendMessage(std::make_shared<Message>(type, std::move(data)), false);
}

void MessageBus::DispatchMessage(const Message& message) {
  auto it = listeners.find(message.messageType);
  if (it == listeners.end()) return;  // no handlers: dropped
  HandlerList& list = it->second;     // map nodes stay put while handlers subscribe elsewhere
  // A counter rather than a flag, because a handler may dispatch the same kind again from inside
  // its call.
  ++list.dispatching;
  // The length is read again before each step: handlers added meanwhile are called too.
  for (size_t i = 0; i < list.handlers.size(); ++i) {
    std::shared_ptr<const MessageHandler> handler = list.handlers[i];  // alive even if removed meanwhile
    if (!handler) continue;
    try {
      (*handler)(message);
    } catch (const std::exception& e) {
      LogHandlerFailure(message.messageType, e.what());
    } catch (...) {
      LogHandlerFailure(message.messageType, nullptr);
    }
  }
  // Only the outermost dispatch closes the holes; doing so in a nested one would shift positions
  // under the outer loop.
  if (--list.dispatching == 0 && list.holes) {
    list.handlers.erase(std::remove(list.handlers.begin(), list.handlers.end(), nullptr), list.handlers.end());
    list.holes = false;
  }
}

void MessageBus::Push(std::shared_ptr<Message> message) {
  if (count_ == normalMSGs.size()) {
    // Full: unroll into a buffer twice the size.
    std::vector<Queued> grown(std::max<size_t>(kQueueCapacity, normalMSGs.size() * 2));
    // Copies oldest first, so order is kept. With 25 slots and head_ at 20, slots 20 to 24 move to
    // 0 to 4 and slots 0 to 19 to 5 to 24.
    for (size_t i = 0; i < count_; ++i) grown[i] = std::move(normalMSGs[(head_ + i) % normalMSGs.size()]);
    normalMSGs = std::move(grown);
    head_ = 0;
  }
  // The first free slot, wrapping at the end: head_ 20 with 10 waiting in 25 slots gives 30 % 25 =
  // 5.
  Queued& slot = normalMSGs[(head_ + count_) % normalMSGs.size()];
  slot.message = std::move(message);
  slot.frame = platform::Engine::Instance().Time().frameCount;
  ++count_;
}

double MessageBus::Now() const {
  if (now_) return now_();
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void MessageBus::Deliver() {
  // A disabled bus keeps its queue and goes on with it once enabled.
  if (count_ == 0 || !isActiveAndEnabled()) return;
  const int64_t frame = platform::Engine::Instance().Time().frameCount;
  lastBreakTime_ = Now();
  // The clock is read between messages, so one slow handler can overrun the budget; what is left
  // waits for a later frame.
  while (count_ > 0 && Now() - lastBreakTime_ < budget_) {
    Queued& front = normalMSGs[head_];
    // Messages are queued in frame order, so when the front one is from this frame, those behind
    // it are too.
    if (front.frame >= frame) break;  // posted this frame (maybe by a handler): next frame
    // The message is taken out and the head advanced before any handler runs: a handler may post,
    // and Push may then replace the buffer that `front` refers to.
    std::shared_ptr<Message> message = std::move(front.message);
    head_ = (head_ + 1) % normalMSGs.size();
    --count_;
    DispatchMessage(*message);
    // A handler may have destroyed the bus, in which case the queue must not be touched again.
    if (IsDestroyed()) return;
  }
}

}  // namespace tilefall
