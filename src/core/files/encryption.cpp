/*
 * Turns text or bytes into Base64 cipher text and back. Encrypting with a key string runs
 * Transform and then ToBase64; decrypting text goes through FromBase64, the block length check,
 * Transform and finally IsValidUtf8. The cipher is rebuilt from the key on each such call, so
 * calls share no state of this class. Cipher and format failures come back as an absent or empty
 * result, with a reason or a callback where the caller supplied one.
 */
#include "core/files/encryption.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "platform/debug.h"

namespace tilefall {
namespace {

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// Runs a whole message through one context, in either direction. Failures leave through the fail
// helper, which stores the reason if wanted and empties OpenSSL's error queue, so that later
// OpenSSL calls on this thread do not find stale entries.
std::optional<Bytes> Transform(const Bytes& input, const Cipher& cipher, bool encrypt, std::string* error) {
  ERR_clear_error();
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  auto fail = [&](const char* what) -> std::optional<Bytes> {
    if (error) *error = what;
    ERR_clear_error();
    return std::nullopt;
  };
  if (!ctx) return fail("cannot create the cipher");
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, cipher.key.data(), cipher.iv.data(), encrypt ? 1 : 0) !=
      1)
    return fail("cannot set up the cipher");
  // Padding adds 1 to 16 bytes: 5 bytes become 16, and 16 become 32. The 16 spare bytes cover
  // that, and also the room decryption may need.
  Bytes output(input.size() + 16);
  int length = 0;
  if (EVP_CipherUpdate(ctx.get(), output.data(), &length, input.data(), static_cast<int>(input.size())) != 1)
    return fail("cannot transform the data");
  int tail = 0;
  // The last block goes behind what the update step wrote. When decrypting, the padding is checked
  // here: the 16 bytes made from 5 give length 0, then tail 5.
  if (EVP_CipherFinal_ex(ctx.get(), output.data() + length, &tail) != 1)
    return fail(encrypt ? "cannot finish the cipher text" : "bad decrypt (wrong key or damaged data)");
  output.resize(static_cast<size_t>(length + tail));
  return output;
}

// Gives the 6-bit value of a Base64 character: 'a' is 26, '0' is 52. The padding sign gives -1 as
// well, so FromBase64 rejects it anywhere but at the end.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

Cipher Encryption::GetRijndaelManaged(std::string_view secretKey) {
  Cipher cipher;
  // Only n bytes are copied; the rest of a short key is zero because Cipher initialises its
  // arrays. Without those initialisers the key would hold indeterminate bytes.
  const size_t n = std::min<size_t>(secretKey.size(), cipher.key.size());
  std::copy_n(reinterpret_cast<const uint8_t*>(secretKey.data()), n, cipher.key.begin());
  cipher.iv = cipher.key;
  return cipher;
}

Bytes Encryption::Encrypt(const Bytes& bytes, const Cipher& cipher) {
  auto result = Transform(bytes, cipher, true, nullptr);
  // An empty result can only mean failure, since padding turns even empty input into one 16-byte
  // block.
  return result ? std::move(*result) : Bytes{};
}

std::optional<Bytes> Encryption::Decrypt(const Bytes& cipherBytes, const Cipher& cipher, std::string* error) {
  // Padded CBC output has at least one full block, so empty or 20-byte input is refused before the
  // cipher is set up.
  if (cipherBytes.empty() || cipherBytes.size() % 16 != 0) {
    if (error) *error = "the cipher text is not a whole number of blocks";
    return std::nullopt;
  }
  return Transform(cipherBytes, cipher, false, error);
}

std::string Encryption::Encrypt(std::string_view text, std::string_view key, const ResultCallback& onResult) {
  return Encrypt(Bytes(text.begin(), text.end()), key, onResult);
}

std::string Encryption::Encrypt(const Bytes& bytes, std::string_view key, const ResultCallback& onResult) {
  auto result = Transform(bytes, GetRijndaelManaged(key), true, nullptr);
  // The callback runs before the Base64 step. A successful result has at least 16 bytes, thus 24
  // characters, so an empty string means failure.
  if (onResult) onResult(result.has_value());
  return result ? ToBase64(result->data(), result->size()) : std::string();
}

std::optional<std::string> Encryption::TryDecrypt(std::string_view base64, std::string_view key, std::string* error) {
  const auto cipherBytes = FromBase64(base64);
  if (!cipherBytes) {
    if (error) *error = "the text is not Base64";
    return std::nullopt;
  }
  auto plain = Decrypt(*cipherBytes, GetRijndaelManaged(key), error);
  if (!plain) return std::nullopt;
  std::string text(plain->begin(), plain->end());
  // A wrong key passes the padding check now and then; its output is not text.
  if (!IsValidUtf8(text)) {
    if (error) *error = "the decrypted data is not UTF-8 text (wrong key or damaged data)";
    return std::nullopt;
  }
  return text;
}

std::string Encryption::Decrypt(std::string_view base64, std::string_view key, const ResultCallback& onResult) {
  std::string error;
  auto text = TryDecrypt(base64, key, &error);
  if (!text) {
    Debug::LogWarning("Decode Exception: " + error);
    if (onResult) onResult(false);
    return std::string();
  }
  if (onResult) onResult(true);
  return std::move(*text);
}

std::string Encryption::ToBase64(const uint8_t* data, size_t size) {
  if (size == 0) return std::string();
  // Four characters for each started group of three bytes, plus one for the zero byte
  // EVP_EncodeBlock appends: 5 bytes need 8 + 1. The resize drops the extra one.
  std::string out(4 * ((size + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<Bytes> Encryption::FromBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
  for (size_t i = 0; i < text.size() - padding; ++i)
    if (Base64Value(text[i]) < 0) return std::nullopt;
  // The bits of the last character that fall past the data must be zero: "Zh=="
  // is not another spelling of "Zg==" (one text per byte sequence).
  if (padding > 0 && text.size() > padding) {
    const int last = Base64Value(text[text.size() - padding - 1]);
    // Two padding characters leave 4 unused bits, one leaves 2. In "Zg==" the 'g' is 32, whose low
    // four bits are zero; 'h' is 33 and fails.
    if (last & (padding == 2 ? 0x0F : 0x03)) return std::nullopt;
  }
  Bytes out(text.size() / 4 * 3);
  if (text.empty()) return out;
  // EVP_DecodeBlock tolerates surrounding whitespace, so the strictness comes from the checks
  // above. For "Zg==" it returns 3, and removing the 2 padding bytes leaves one.
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  // EVP_DecodeBlock counts the padding characters as zero bytes.
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

// The lead byte tells how many bytes follow and supplies the top bits of cp; each following byte
// adds six more. For C3 A9, cp goes from 3 to 3 * 64 + 41 = 233. Empty text is valid.
bool Encryption::IsValidUtf8(std::string_view text) {
  size_t i = 0;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  while (i < text.size()) {
    const unsigned char c = s[i];
    size_t extra;
    uint32_t cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      // Reached by a continuation byte without a lead, and by F8 and above.
      return false;
    }
    // The last byte of the sequence sits at i + extra; this test keeps the loop below inside the
    // text.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += extra + 1;
  }
  return true;
}

}  // namespace tilefall
