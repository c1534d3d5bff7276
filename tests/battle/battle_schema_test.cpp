/*
 * Pins the battle messages to exact wire bytes, field numbers and types, and checks that
 * BattleCodec carries them between text and wire without loss. The byte examples use the generated
 * classes directly, while the table and the round trip create messages by name through
 * BattleCodec::New. FillEveryField walks a message by reflection, so a message kind the codec
 * lists is tested without code of its own. The last tests separate input that must be refused with
 * an error from unknown fields, which must be let through.
 */
#include <gtest/gtest.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>

#include <string>
#include <vector>

#include "battle/battle_codec.h"
#include "battle/snx_tf_transfer.pb.h"

namespace tilefall {
namespace {

namespace pb = google::protobuf;
namespace tf = snx_server_proto_tf_package;

// The list carries its own length, so zero bytes stay in the string.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

// Sets every field of `message` (and of the messages it holds, to `depth`) to a
// value other than its default, so that each one has to cross the wire.
void FillEveryField(pb::Message& message, int depth = 2) {
  const pb::Descriptor& type = *message.GetDescriptor();
  const pb::Reflection& r = *message.GetReflection();
  for (int i = 0; i < type.field_count(); ++i) {
    const pb::FieldDescriptor& f = *type.field(i);
    const int n = f.number();
    // A map field also reports itself as a repeated message, so it must be handled before the
    // switch. The entries are note0 = -7 and note1 = -14; the setters require a string key and an
    // int32 value.
    if (f.is_map()) {
      for (int k = 0; k < 2; ++k) {
        pb::Message* entry = r.AddMessage(&message, &f);
        entry->GetReflection()->SetString(entry, entry->GetDescriptor()->FindFieldByName("key"), "note" + std::to_string(k));
        entry->GetReflection()->SetInt32(entry, entry->GetDescriptor()->FindFieldByName("value"), -7 * (k + 1));
      }
      continue;
    }
    switch (f.cpp_type()) {
      case pb::FieldDescriptor::CPPTYPE_INT32:
        if (f.is_repeated()) {
          // The three values differ in wire length: a field number below 128 takes one byte, its
          // negative ten, and 300000 three.
          for (int v : {n, -n, 300000}) r.AddInt32(&message, &f, v);
        } else {
          // Building the value from the field number keeps the fields of one message apart, so
          // swapped fields would show: field 5 gets 5001 and field 6 gets 6001.
          r.SetInt32(&message, &f, n * 1000 + 1);
        }
        break;
      // The shift binds tighter than the or, so field 18 gets 2^40 + 18, which would not survive a
      // cut to 32 bits.
      case pb::FieldDescriptor::CPPTYPE_INT64: r.SetInt64(&message, &f, int64_t{1} << 40 | n); break;
      // Small multiples of 1.25 are exact in binary, so printing and reading the text cannot round
      // them; field 6 gets 7.5.
      case pb::FieldDescriptor::CPPTYPE_FLOAT: r.SetFloat(&message, &f, 1.25f * n); break;
      case pb::FieldDescriptor::CPPTYPE_BOOL: r.SetBool(&message, &f, true); break;
      // The two bytes after the space are one UTF-8 letter outside ASCII, which the text form has
      // to carry through as well.
      case pb::FieldDescriptor::CPPTYPE_STRING: r.SetString(&message, &f, f.name() + " \xC3\xA9"); break;
      case pb::FieldDescriptor::CPPTYPE_ENUM: r.SetEnumValue(&message, &f, 1); break;
      case pb::FieldDescriptor::CPPTYPE_MESSAGE:
        // The depth limit also ends the recursion should a message type contain itself. At depth 0
        // a repeated message field stays empty.
        if (depth > 0) {
          pb::Message* inner = f.is_repeated() ? r.AddMessage(&message, &f) : r.MutableMessage(&message, &f);
          FillEveryField(*inner, depth - 1);
        } else if (!f.is_repeated()) {
          r.MutableMessage(&message, &f);  // set, but empty
        }
        break;
      // A field type without a case fails the test here instead of silently keeping its default.
      // FAIL returns from the function, which therefore has to be void.
      default: FAIL() << "unexpected field type of " << f.full_name();
    }
  }
}

TEST(BattleSchema, WireExamples) {
  tf::GeneralRequest ping;
  // Asking for the mutable message is enough to mark it as present, so an empty ping still writes
  // its tag and a zero length.
  ping.mutable_rq_ping();
  EXPECT_EQ(ping.SerializeAsString(), Bytes({0x4A, 0x00}));

  tf::DataPlayerInfor defaults;
  EXPECT_EQ(defaults.SerializeAsString(), "");

  tf::GeneralRequest invite;  // field 12 is declared after 15 but written before it
  invite.mutable_rq_join_room_invite()->set_invited_code("AB");
  invite.set_is_master(true);
  // 0x60 is 12 * 8 + 0 and 0x7A is 15 * 8 + 2. The four bytes inside are 0x32, field 6 with a
  // length, then the length 2 and the two letters.
  EXPECT_EQ(invite.SerializeAsString(), Bytes({0x60, 0x01, 0x7A, 0x04, 0x32, 0x02, 'A', 'B'}));

  tf::DataPlayerInfor packed;  // repeated int32 is packed
  packed.add_list_song(1);
  packed.add_list_song(300);
  // One tag for field 9 and one length of 3 cover both numbers. 300 is 2 * 128 + 44, so it is
  // written as 0xAC (44 with the continuation bit) and 0x02.
  EXPECT_EQ(packed.SerializeAsString(), Bytes({0x4A, 0x03, 0x01, 0xAC, 0x02}));

  tf::DataSyncContent notes;  // a map entry: key 1, value 2
  (*notes.mutable_notes())["a"] = 5;
  // 0x5A is field 11 with a length, and the entry takes 5 bytes: 0x0A 0x01 'a' for the key and
  // 0x10 0x05 for the value.
  EXPECT_EQ(notes.SerializeAsString(), Bytes({0x5A, 0x05, 0x0A, 0x01, 'a', 0x10, 0x05}));

  tf::REQUESTLogin login;  // version_client is int64 here
  login.set_version_client(int64_t{1} << 33);
  // 0x18 is field 3 as a varint. 2^33 has four groups of seven zero bits, each written as 0x80,
  // and then 2^33 / 2^28 = 32, which is 0x20.
  EXPECT_EQ(login.SerializeAsString(), Bytes({0x18, 0x80, 0x80, 0x80, 0x80, 0x20}));

  tf::DataChat chat;
  chat.set_type_chat(tf::DataChat::CHAT_EMOTION);
  // The second enum value is used because the first is 0, the default, and would write no bytes.
  EXPECT_EQ(chat.SerializeAsString(), Bytes({0x08, 0x01}));
  EXPECT_EQ(tf::DataChat::CHAT_STRING, 0);
}

TEST(BattleSchema, FieldNumbersAndTypesOfTheEnvelopes) {
  struct Field {
    const char* message;
    const char* field;
    int number;
    pb::FieldDescriptor::Type type;
  };
  // A changed number or type here breaks the exchange with a peer built on the old schema. The
  // same name can differ between messages: version_client is int32 in DataPlayerInfor but int64 in
  // REQUESTLogin.
  const std::vector<Field> fields = {
      {"GeneralRequest", "type", 1, pb::FieldDescriptor::TYPE_INT32},
      {"GeneralRequest", "rq_pla_rd_sync_to_play", 5, pb::FieldDescriptor::TYPE_MESSAGE},
      {"GeneralRequest", "is_master", 12, pb::FieldDescriptor::TYPE_BOOL},
      {"GeneralRequest", "is_maintain", 13, pb::FieldDescriptor::TYPE_BOOL},
      {"GeneralRequest", "rq_join_room_invite", 15, pb::FieldDescriptor::TYPE_MESSAGE},
      {"GeneralResponse", "time_server", 2, pb::FieldDescriptor::TYPE_INT64},
      {"GeneralResponse", "rs_join_room_invite", 15, pb::FieldDescriptor::TYPE_MESSAGE},
      {"GeneralEmitFromServer", "an_sync_room_chat", 8, pb::FieldDescriptor::TYPE_MESSAGE},
      {"GeneralEmitFromServer", "an_kickout", 9, pb::FieldDescriptor::TYPE_MESSAGE},
      {"DataPlayerInfor", "coff_exp", 6, pb::FieldDescriptor::TYPE_FLOAT},
      {"DataPlayerInfor", "version_client", 10, pb::FieldDescriptor::TYPE_INT32},
      {"DataPlayerInfor", "last_update", 18, pb::FieldDescriptor::TYPE_INT64},
      {"DataPlayerInfor", "numberDiamond", 29, pb::FieldDescriptor::TYPE_INT32},
      {"DataRoomInfor", "list_avaible_song", 10, pb::FieldDescriptor::TYPE_INT32},
      {"DataRoomInfor", "num_mem_ready", 17, pb::FieldDescriptor::TYPE_INT32},
      {"ANNOUCESyncBehaviorToRoom", "new_sync_data", 3, pb::FieldDescriptor::TYPE_MESSAGE},
      {"ANNOUCEKickout", "room_id", 10, pb::FieldDescriptor::TYPE_STRING},
      {"REQUESTJoinRoomInvite", "is_owner_replay", 7, pb::FieldDescriptor::TYPE_BOOL},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(std::string(f.message) + "." + f.field);
    auto message = BattleCodec::New(f.message);
    ASSERT_NE(message, nullptr);
    const pb::FieldDescriptor* field = message->GetDescriptor()->FindFieldByName(f.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->number(), f.number);
    EXPECT_EQ(field->type(), f.type);
  }
  EXPECT_EQ(tf::GeneralRequest::descriptor()->file()->package(), "snx_server_proto_tf_package");
  EXPECT_EQ(tf::GeneralRequest::descriptor()->file()->options().csharp_namespace(),
            "Sonivex.server.protobuf.Tf.Dataclass");
}

TEST(BattleSchema, EveryMessageKindSurvivesEncodeAndDecode) {
  const std::vector<std::string> names = BattleCodec::MessageNames();
  EXPECT_EQ(names.size(), 41u);  // 5 records, 24 requests and responses, 9 announcements, 3 envelopes
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    auto original = BattleCodec::New(name);
    ASSERT_NE(original, nullptr);
    FillEveryField(*original);
    std::string text;
    ASSERT_TRUE(pb::TextFormat::PrintToString(*original, &text));

    std::string wire, error, decodedText;
    ASSERT_TRUE(BattleCodec::Encode(name, text, wire, error)) << error;
    ASSERT_TRUE(BattleCodec::Decode(name, wire, decodedText, error)) << error;
    // The texts must match character for character, so the codec has to print in the default
    // TextFormat layout.
    EXPECT_EQ(decodedText, text);

    auto decoded = BattleCodec::New(name);
    // Parsing the wire with the message class itself shows that Encode wrote standard protobuf
    // bytes, not merely something that Decode can undo.
    ASSERT_TRUE(decoded->ParseFromString(wire));
    EXPECT_TRUE(pb::util::MessageDifferencer::Equals(*decoded, *original));
  }
}

TEST(BattleSchema, BadInputIsRefusedWithAMessage) {
  std::string out, error;
  EXPECT_FALSE(BattleCodec::Encode("NoSuchMessage", "", out, error));
  EXPECT_EQ(error, "no battle message named NoSuchMessage");

  EXPECT_FALSE(BattleCodec::Encode("GeneralRequest", "rq_ping { nonsense: 1 }", out, error));
  EXPECT_NE(error.find("line 1, column"), std::string::npos) << error;
  EXPECT_NE(error.find("nonsense"), std::string::npos) << error;
  EXPECT_FALSE(BattleCodec::Encode("REQUESTLogin", "user_id: 5", out, error));

  tf::GeneralRequest request;
  request.mutable_rq_login()->set_user_name("player one");
  const std::string wire = request.SerializeAsString();
  // The first entry cuts the ten-letter name short, so the announced lengths reach past the end.
  // In the third, eleven bytes carry the continuation bit, while a varint may have ten at most.
  // 0x0F is 1 * 8 + 7.
  const std::vector<std::string> bad = {
      wire.substr(0, wire.size() - 3),  // truncated inside the login
      Bytes({0x4A}),                    // a length that never comes
      Bytes({0x08, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),  // a varint that never ends
      Bytes({0x0F, 0x01}),              // wire type 7 does not exist
      Bytes({0x00}),                    // field number 0
  };
  for (const auto& bytes : bad) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    EXPECT_FALSE(BattleCodec::Decode("GeneralRequest", bytes, out, error));
    // These causes all give one message, with the full package name although the codec was asked
    // by the short one.
    EXPECT_EQ(error, "cannot parse snx_server_proto_tf_package.GeneralRequest: truncated or malformed wire bytes");
  }
}

TEST(BattleSchema, UnknownFieldsAreSkippedOnRead) {
  std::string text, error;
  // Field 99 (varint) is not in the schema; field 1 follows it.
  ASSERT_TRUE(BattleCodec::Decode("GeneralRequest", Bytes({0x98, 0x06, 0x01, 0x08, 0x07}), text, error)) << error;
  // The tag of field 99 is 99 * 8 = 792, or 6 * 128 + 24, written as 0x98 0x06. The parser must
  // step over its value 1 to reach 0x08 0x07, which sets type to 7.
  tf::GeneralRequest request;
  ASSERT_TRUE(request.ParseFromString(Bytes({0x98, 0x06, 0x01, 0x08, 0x07})));
  EXPECT_EQ(request.type(), 7);
}

}  // namespace
}  // namespace tilefall
