#pragma once
// One notification on the message bus: its kind and an optional payload whose
// type depends on the kind (see message_bus_type.h). The bus keeps shared
// references to queued messages, so a publisher may keep one message per kind,
// change its data and post it again; handlers see the data it holds when it is
// delivered.
#include <any>
#include <memory>
#include <utility>

#include "core/messaging/message_bus_type.h"

namespace tilefall {

class Message {
 public:
  Message() = default;
  explicit Message(MessageBusType type) : messageType(type) {}
  Message(MessageBusType type, std::any payload) : messageType(type), data(std::move(payload)) {}

  MessageBusType messageType = MessageBusType::NONE;
  std::any data;  // empty when absent

  bool HasData() const { return data.has_value(); }
  // The payload when it is a T, else nullptr.
  template <typename T>
  const T* DataAs() const {
    return std::any_cast<T>(&data);
  }
};

}  // namespace tilefall
