#pragma once
// UTF-8 text as code points, each with the byte offset it starts at, for the
// text drawing code that must never split a character.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tilefall::platform {

struct Codepoints {
  std::vector<uint32_t> chars;
  std::vector<size_t> offsets;  // byte offset of each character; one more at the end
};

// The code points of bytes [begin, end) of `text`; a broken sequence reads as
// U+FFFD, one byte at a time, and decoding goes on.
Codepoints DecodeUtf8(std::string_view text, size_t begin, size_t end);
inline Codepoints DecodeUtf8(std::string_view text) { return DecodeUtf8(text, 0, text.size()); }

}  // namespace tilefall::platform
