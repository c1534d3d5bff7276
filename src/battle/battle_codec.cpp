/*
 * Converts battle messages between protobuf's text format and wire bytes, with the message type
 * chosen at run time by name. Encode and Decode both start with New, which finds the descriptor in
 * the schema's pool and makes an empty message from the generated prototype; they then parse one
 * form and write the other. No state is kept between calls, and a failure comes back as false with
 * a text in `error`.
 */
#include "battle/battle_codec.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/text_format.h>

#include "battle/snx_tf_transfer.pb.h"

namespace tilefall {
namespace {

namespace pb = google::protobuf;

constexpr const char* kPackage = "snx_server_proto_tf_package";

const pb::FileDescriptor& SchemaFile() { return *snx_server_proto_tf_package::GeneralRequest::descriptor()->file(); }

void AddNames(const pb::Descriptor& message, const std::string& prefix, std::vector<std::string>& names) {
  if (message.options().map_entry()) return;  // map entries are not messages of their own
  // Nested names carry their parents: Inner inside Outer is listed as "Outer.Inner", the form New
  // accepts once it has put the package in front.
  const std::string name = prefix + message.name();
  names.push_back(name);
  for (int i = 0; i < message.nested_type_count(); ++i) AddNames(*message.nested_type(i), name + ".", names);
}

// Collects the text parser's complaints as "line L, column C: message".
class ParseErrors : public pb::io::ErrorCollector {
 public:
  void AddError(int line, pb::io::ColumnNumber column, const std::string& message) override {
    Append(line, column, message);
  }
  // Warnings are dropped, so an empty `text` means that no error was reported.
  void AddWarning(int line, pb::io::ColumnNumber column, const std::string& message) override {}
  std::string text;

 private:
  void Append(int line, pb::io::ColumnNumber column, const std::string& message) {
    if (!text.empty()) text += "; ";
    text += "line " + std::to_string(line + 1) + ", column " + std::to_string(column + 1) + ": " + message;
  }
};

}  // namespace

std::vector<std::string> BattleCodec::MessageNames() {
  std::vector<std::string> names;
  const pb::FileDescriptor& file = SchemaFile();
  for (int i = 0; i < file.message_type_count(); ++i) AddNames(*file.message_type(i), "", names);
  return names;
}

std::unique_ptr<pb::Message> BattleCodec::New(std::string_view name) {
  const pb::Descriptor* descriptor =
      SchemaFile().pool()->FindMessageTypeByName(std::string(kPackage) + "." + std::string(name));
  // The pool can also hold messages of other files, so the file is compared by address. Map
  // entries are refused here just as AddNames leaves them out.
  if (!descriptor || descriptor->file() != &SchemaFile() || descriptor->options().map_entry()) return nullptr;
  const pb::Message* prototype = pb::MessageFactory::generated_factory()->GetPrototype(descriptor);
  // The prototype stays with the factory; New() makes a separate message that the caller owns.
  return prototype ? std::unique_ptr<pb::Message>(prototype->New()) : nullptr;
}

bool BattleCodec::Encode(std::string_view name, const std::string& text, std::string& wire, std::string& error) {
  auto message = New(name);
  if (!message) {
    error = "no battle message named " + std::string(name);
    return false;
  }
  ParseErrors errors;
  pb::TextFormat::Parser parser;
  parser.RecordErrorsTo(&errors);
  if (!parser.ParseFromString(text, message.get())) {
    error = errors.text.empty() ? "cannot parse " + std::string(name) : errors.text;
    return false;
  }
  if (!message->SerializeToString(&wire)) {
    error = "cannot encode " + std::string(name);
    return false;
  }
  return true;
}

bool BattleCodec::Decode(std::string_view name, const std::string& wire, std::string& text, std::string& error) {
  auto message = New(name);
  if (!message) {
    error = "no battle message named " + std::string(name);
    return false;
  }
  if (!message->ParseFromString(wire)) {
    error = "cannot parse " + message->GetTypeName() + ": truncated or malformed wire bytes";
    return false;
  }
  if (!pb::TextFormat::PrintToString(*message, &text)) {
    error = "cannot print " + std::string(name);
    return false;
  }
  return true;
}

}  // namespace tilefall
