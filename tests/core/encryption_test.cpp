#include "core/files/encryption.h"

#include <gtest/gtest.h>

#include "platform/debug.h"

namespace tilefall {
namespace {

// Made once with the standard tool, e.g. for the first one:
//   printf '%s' '{"numStart":3}' | openssl enc -aes-128-cbc -base64 -A
//     -K 706c756d6369646572746f6173746279 -iv 706c756d6369646572746f6173746279
struct Vector {
  const char* password;
  const char* plain;
  const char* base64;
};
const Vector kOpensslVectors[] = {
    // 29 characters: cut to "plumcidertoastby".
    {"plumcidertoastbymintgardenqzx", R"({"numStart":3})", "BXbxPa+w7Utp3JEo0N94Pw=="},
    // 8 characters: zero-padded to 16 bytes (key 6b656c6f5f7672620000000000000000).
    {"kelo_vrb", "Tilefall: tiles fall in time. \xC3\x9Cn\xC3\xAF" "c\xC3\xB6" "d\xC3\xA9 \xE2\x9C\x93",
     "tFRc2Q8zCl3Txb1tEScGPr8vXudzv4QVMZNBti05bNJPXF9el6Xy33+CMmH1mNVF"},
    // Empty text: one block of padding.
    {"kelo_vrb", "", "4+Svf57upNthHt4AZ5lYRA=="},
    // A whole block: a second block of padding.
    {"kelo_vrb", "0123456789abcdef", "IKvsG4uM9/qc+pjufIvbwl75T74umdQuMcDdCjnbt/I="},
};

TEST(EncryptionTest, MatchesTheStandardToolBothWays) {
  for (const auto& v : kOpensslVectors) {
    SCOPED_TRACE(v.plain);
    bool ok = false;
    EXPECT_EQ(Encryption::Encrypt(std::string_view(v.plain), v.password, [&](bool r) { ok = r; }), v.base64);
    EXPECT_TRUE(ok);
    ok = false;
    EXPECT_EQ(Encryption::Decrypt(v.base64, v.password, [&](bool r) { ok = r; }), v.plain);
    EXPECT_TRUE(ok);  // also for the empty text: success is not told by the result
  }
}

TEST(EncryptionTest, KeyIsTheSecretCutOrZeroPaddedToSixteenBytes) {
  const Cipher shortKey = Encryption::GetRijndaelManaged("kelo_vrb");
  const std::array<uint8_t, 16> expectedShort = {'k', 'e', 'l', 'o', '_', 'v', 'r', 'b', 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(shortKey.key, expectedShort);
  EXPECT_EQ(shortKey.iv, expectedShort);
  const Cipher longKey = Encryption::GetRijndaelManaged("plumcidertoastbymintgardenqzx");
  EXPECT_EQ(std::string(longKey.key.begin(), longKey.key.end()), "plumcidertoastby");
  // Secrets that agree in their first 16 bytes are the same key.
  EXPECT_EQ(Encryption::Encrypt(std::string_view("x"), "plumcidertoastbyANYTHING"),
            Encryption::Encrypt(std::string_view("x"), "plumcidertoastbymintgardenqzx"));
  EXPECT_EQ(Encryption::GetRijndaelManaged("").key, (std::array<uint8_t, 16>{}));
}

TEST(EncryptionTest, FailuresGiveEmptyTextAWarningAndFalse) {
  const std::string good = Encryption::Encrypt(std::string_view("{\"a\":1}"), "right");
  const std::string cases[] = {
      "{\"a\":1}",                               // not Base64 at all
      good.substr(0, good.size() - 4),           // cut short: not whole blocks
      good + "\n",                               // a line break is not part of the format
      "AAAA",                                    // Base64, but not a whole block
      "",                                        // nothing
      "=" + good.substr(1),                      // padding in the wrong place
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    platform::LogCapture log;
    bool ok = true;
    EXPECT_EQ(Encryption::Decrypt(text, "right", [&](bool r) { ok = r; }), "");
    EXPECT_FALSE(ok);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, platform::LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text.rfind("Decode Exception: ", 0), 0u);
  }
  platform::LogCapture log;
  bool ok = true;
  EXPECT_EQ(Encryption::Decrypt(good, "wrong", [&](bool r) { ok = r; }), "");
  EXPECT_FALSE(ok);
  EXPECT_TRUE(log.ContainsSubstring("Decode Exception: "));
  EXPECT_FALSE(Encryption::TryDecrypt(good, "wrong").has_value());
  EXPECT_EQ(Encryption::TryDecrypt(good, "right"), "{\"a\":1}");
}

TEST(EncryptionTest, WrongKeysThatPassThePaddingCheckAreStillFailures) {
  // About one wrong key in 256 ends in a valid padding byte; its output is not text.
  const std::string cipherText = Encryption::Encrypt(std::string_view("{\"numStart\":3}"), "right");
  int passedPadding = 0;
  for (int i = 0; i < 3000; ++i) {
    const std::string key = "wrong" + std::to_string(i);
    const auto bytes = Encryption::Decrypt(*Encryption::FromBase64(cipherText), Encryption::GetRijndaelManaged(key));
    if (bytes) ++passedPadding;
    EXPECT_FALSE(Encryption::TryDecrypt(cipherText, key).has_value()) << key;
  }
  EXPECT_GT(passedPadding, 0);  // the case above really happened
}

TEST(EncryptionTest, Base64IsStandardWithPaddingOnOneLine) {
  const struct {
    const char* plain;
    const char* base64;
  } table[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="}};
  for (const auto& row : table) {
    const std::string plain = row.plain;
    EXPECT_EQ(Encryption::ToBase64(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), row.base64);
    const auto back = Encryption::FromBase64(row.base64);
    ASSERT_TRUE(back.has_value()) << row.base64;
    EXPECT_EQ(std::string(back->begin(), back->end()), plain);
  }
  // The last two rows set unused bits before the padding: not canonical.
  for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v\n", " Zm9v", "Zm=v", "Zm9v-_==", "====", "Zh==", "Zm9="})
    EXPECT_FALSE(Encryption::FromBase64(bad).has_value()) << bad;
}

TEST(EncryptionTest, Utf8Check) {
  EXPECT_TRUE(Encryption::IsValidUtf8("plain ascii"));
  EXPECT_TRUE(Encryption::IsValidUtf8("\xC3\xA9\xE2\x9C\x93\xF0\x9F\x8E\xB9"));
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF", "a\x80"})
    EXPECT_FALSE(Encryption::IsValidUtf8(bad)) << bad;
}

}  // namespace
}  // namespace tilefall
