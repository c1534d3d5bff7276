/*
 * Splits UTF-8 bytes into code points by the lead byte's high bits, noting where each starts so
 * that characters map back to byte ranges.
 */
#include "platform/render/utf8_text.h"

namespace tilefall::platform {

Codepoints DecodeUtf8(std::string_view text, size_t begin, size_t end) {
  Codepoints out;
  out.chars.reserve(end - begin);
  out.offsets.reserve(end - begin + 1);
  size_t i = begin;
  while (i < end) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    uint32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = length > 0 && i + length <= end;
    for (int k = 1; ok && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      ok = (next >> 6) == 2;
      // Each continuation byte adds six bits: E2 82 AC starts as 0x2, becomes 0x82, then 0x20AC.
      cp = (cp << 6) | (next & 0x3F);
    }
    out.offsets.push_back(i);
    out.chars.push_back(ok ? cp : 0xFFFD);
    // A broken sequence advances one byte only, so a valid character right after it is still read.
    i += ok ? length : 1;
  }
  out.offsets.push_back(end);
  return out;
}

}  // namespace tilefall::platform
