#pragma once
// The publish/subscribe hub between managers and screens. Publishers post a
// `Message`; every handler subscribed to its kind is called with it, in
// subscription order. `Annouce` queues the message: queued messages are delivered
// in the late-work stage of a later frame than the one they were posted in,
// spending at most `MAX_FRAME_TIME` of each frame (always at least one message),
// so a burst of changes spreads over several frames. `SendMessage(m, true)`
// delivers at once.
//
// A handler that throws is logged and delivery goes on. Unsubscribing during a
// delivery is safe: the removed handler is not called any more and the others
// still are; a handler subscribed during a delivery of its kind is called in it.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/messaging/message.h"
#include "platform/singleton.h"

namespace tilefall {

// A callable taking a message, with an identity: handlers made from the same
// method on the same object (or the same function, or the same owner and tag)
// are the same handler for `Unsubscribe`.
class MessageHandler {
 public:
  using Function = std::function<void(const Message&)>;

  MessageHandler() = default;
  template <typename T>
  MessageHandler(T* object, void (T::*method)(const Message&));
  template <typename T>
  MessageHandler(const T* object, void (T::*method)(const Message&) const);
  MessageHandler(void (*function)(const Message&));
  // Any callable; `owner` and `tag` give it its identity (e.g. `this` and a number).
  MessageHandler(const void* owner, int tag, Function function);

  void operator()(const Message& message) const { call_(message); }
  explicit operator bool() const { return static_cast<bool>(call_); }
  bool operator==(const MessageHandler& other) const;

 private:
  template <typename M>
  void SetIdentity(const void* object, M method);

  Function call_;
  const void* object_ = nullptr;
  const std::type_info* kind_ = nullptr;      // type of the method or function pointer
  std::array<unsigned char, 16> method_{};   // its bytes (or the tag)
};

class MessageBus : public platform::SingletonMono<MessageBus> {
 public:
  static constexpr float MAX_FRAME_TIME = 1.0f / 60.0f;

  // Prepares the queue. Delivery itself runs from the bus's creation on, so a
  // message posted before this call is not lost.
  void Initialize();

  void Subscribe(MessageBusType type, MessageHandler handler);
  // Removes the first occurrence of the handler; nothing when it is not subscribed.
  void Unsubscribe(MessageBusType type, const MessageHandler& handler);

  // Delivers now when `immidiately`, else queues for a later frame.
  void SendMessage(std::shared_ptr<Message> message, bool immidiately = false);
  // Calls every handler of the message's kind now.
  void DispatchMessage(const Message& message);
  // The usual way to post: queued delivery on the bus instance.
  static void Annouce(std::shared_ptr<Message> message);
  static void Annouce(MessageBusType type, std::any data = {});

  size_t PendingCount() const { return count_; }
  size_t HandlerCount(MessageBusType type) const;

  // Time budget of one frame's queued delivery (default MAX_FRAME_TIME) and the
  // clock it is measured with (default: a monotonic real clock, in seconds).
  double frameBudget() const { return budget_; }
  void SetFrameBudget(double seconds) { budget_ = seconds; }
  void SetTimeSource(std::function<double()> nowSeconds) { now_ = std::move(nowSeconds); }
  // When the current (or last) frame's queued delivery started, on that clock.
  double lastBreakTime() const { return lastBreakTime_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct HandlerList {
    std::vector<std::shared_ptr<const MessageHandler>> handlers;  // null: removed during a dispatch
    int dispatching = 0;
    bool holes = false;
  };
  struct Queued {
    std::shared_ptr<Message> message;
    int64_t frame = 0;  // frame in which it was posted
  };

  void Deliver();
  double Now() const;
  void Push(std::shared_ptr<Message> message);

  std::unordered_map<MessageBusType, HandlerList> listeners;
  // normalMSGs: a ring buffer, so steady posting does not allocate.
  std::vector<Queued> normalMSGs;
  size_t head_ = 0;
  size_t count_ = 0;
  double lastBreakTime_ = 0;  // double: a float of seconds since start loses milliseconds within hours
  double budget_ = MAX_FRAME_TIME;
  std::function<double()> now_;
  platform::Engine::HookId hook_ = 0;
};

template <typename M>
void MessageHandler::SetIdentity(const void* object, M method) {
  static_assert(sizeof(M) <= sizeof(method_), "method pointer larger than expected");
  object_ = object;
  kind_ = &typeid(M);
  std::memcpy(method_.data(), &method, sizeof(M));
}

template <typename T>
MessageHandler::MessageHandler(T* object, void (T::*method)(const Message&))
    : call_([object, method](const Message& m) { (object->*method)(m); }) {
  if (!object || !method) call_ = nullptr;  // nothing to call: Subscribe refuses it
  SetIdentity(object, method);
}

template <typename T>
MessageHandler::MessageHandler(const T* object, void (T::*method)(const Message&) const)
    : call_([object, method](const Message& m) { (object->*method)(m); }) {
  if (!object || !method) call_ = nullptr;  // nothing to call: Subscribe refuses it
  SetIdentity(object, method);
}

}  // namespace tilefall
