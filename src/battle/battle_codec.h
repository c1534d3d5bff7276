#pragma once
// The battle messages by name: protobuf's text format to the wire encoding and
// back, for support tools and tests. A name is a message of the schema without
// its package ("GeneralRequest", "DataChat").
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/message.h>

namespace tilefall {

class BattleCodec {
 public:
  // Every message name of the schema, nested ones included ("DataChat").
  static std::vector<std::string> MessageNames();
  // A fresh, empty message of that name; null when the schema has none.
  static std::unique_ptr<google::protobuf::Message> New(std::string_view name);

  // Text format (as `protoc --encode` reads it) to wire bytes. False with the
  // parser's message in `error` on an unknown name or bad text.
  static bool Encode(std::string_view name, const std::string& text, std::string& wire, std::string& error);
  // Wire bytes to text format. False on an unknown name, truncated or malformed bytes.
  static bool Decode(std::string_view name, const std::string& wire, std::string& text, std::string& error);
};

}  // namespace tilefall
