#pragma once
// The symmetric cipher of the game's local files: AES-128 in CBC mode with PKCS#7
// padding; key and initialisation vector are both the secret's UTF-8 bytes cut or
// zero-padded to 16. Cipher text travels as standard Base64 on one line, so a file
// is also readable with
//   openssl enc -d -aes-128-cbc -K <hex key> -iv <hex key> -base64 -A
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilefall {

using Bytes = std::vector<uint8_t>;

// A cipher set up from one secret.
struct Cipher {
  std::array<uint8_t, 16> key{};
  std::array<uint8_t, 16> iv{};
};

class Encryption {
 public:
  // Receives true when the operation succeeded.
  using ResultCallback = std::function<void(bool)>;

  static Cipher GetRijndaelManaged(std::string_view secretKey);

  // One whole-message transform.
  static Bytes Encrypt(const Bytes& bytes, const Cipher& cipher);
  // Absent when the bytes are no cipher text of this key (bad length or padding);
  // `error` then says why.
  static std::optional<Bytes> Decrypt(const Bytes& cipherBytes, const Cipher& cipher, std::string* error = nullptr);

  // Base64 cipher text of the text's UTF-8 bytes / of the bytes.
  static std::string Encrypt(std::string_view text, std::string_view key, const ResultCallback& onResult = {});
  static std::string Encrypt(const Bytes& bytes, std::string_view key, const ResultCallback& onResult = {});

  // The decrypted text. On any failure (bad Base64, wrong key, bad padding, bytes
  // that are not UTF-8 text) the empty string, the warning "Decode Exception: "
  // with the reason, and false to the callback; true on success. Use the callback
  // or TryDecrypt to tell a failure from an empty text.
  static std::string Decrypt(std::string_view base64, std::string_view key, const ResultCallback& onResult = {});
  // The same without the warning: absent on failure, `error` says why.
  static std::optional<std::string> TryDecrypt(std::string_view base64, std::string_view key,
                                               std::string* error = nullptr);

  // Standard Base64 with padding, no line breaks. FromBase64 accepts exactly what
  // ToBase64 writes (no whitespace, padding only at the end, the unused bits
  // before the padding zero) and is absent otherwise.
  static std::string ToBase64(const uint8_t* data, size_t size);
  static std::optional<Bytes> FromBase64(std::string_view text);

  static bool IsValidUtf8(std::string_view text);
};

}  // namespace tilefall
