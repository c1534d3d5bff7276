#include "platform/json_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tilefall::platform {
namespace {

using namespace std::string_view_literals;

// A raw NUL byte is never JSON: the text before it must not pass for the whole,
// through any of the three ways a reader parses.
TEST(JsonParseTest, TextHoldingANulByteIsRefusedLikeOtherTrailingBytes) {
  for (const std::string_view text : {"{\"diamond\":999}\0garbage"sv, "{\"diamond\":999} garbage"sv, "\0"sv,
                                      "[1,\0 2]"sv}) {
    nlohmann::json out;
    std::string error;
    EXPECT_FALSE(ParseJsonText(text, out, error)) << text.size();
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(ParseJsonOrDiscarded(text).is_discarded()) << text.size();
    EXPECT_THROW(ParseJsonOrThrow(text), nlohmann::json::parse_error) << text.size();
  }
  nlohmann::json out;
  std::string error;
  ASSERT_FALSE(ParseJsonText("{\"diamond\":999}\0garbage"sv, out, error));
  EXPECT_EQ(error, "not valid JSON (a NUL byte at byte 16)");
  // An escaped NUL inside a string is valid JSON and reads.
  ASSERT_TRUE(ParseJsonText(R"({"name":"a\u0000b"})", out, error)) << error;
  EXPECT_EQ(out["name"].get<std::string>(), std::string("a\0b", 3));
}

}  // namespace
}  // namespace tilefall::platform
