/*
 * Runs PrintableText over a table of inputs and compares each result with the exact text expected,
 * where an escaped byte becomes \x and two uppercase hex digits.
 */
#include "platform/printable_text.h"

#include <gtest/gtest.h>

namespace tilefall::platform {
namespace {

TEST(PrintableText, KeepsWellFormedUtf8AndEscapesEveryOtherByteAndControlCharacters) {
  struct Case {
    const char* name;
    std::string text, printable;
  };
  // Each byte of a malformed sequence is escaped on its own: the surrogate's bytes ED A0 80 give
  // three escapes, not one.
  const Case cases[] = {
      {"plain and accented", "Caf\xC3\xA9 \xE6\x9B\xB2 \xF0\x9F\x8E\xB5", "Caf\xC3\xA9 \xE6\x9B\xB2 \xF0\x9F\x8E\xB5"},
      {"a stray byte", "a\xFF" "b", "a\\xFFb"},
      {"a lone continuation byte", "\x80", "\\x80"},
      {"an overlong form", "\xC0\xAF", "\\xC0\\xAF"},
      {"an overlong three-byte form", "\xE0\x80\xAF", "\\xE0\\x80\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
      {"cut short at the end", "ok\xE6\x9B", "ok\\xE6\\x9B"},
      {"control characters", std::string("a\nb\tc\x7F") + '\0', "a\\x0Ab\\x09c\\x7F\\x00"},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintableText(c.text), c.printable) << c.name;
}

}  // namespace
}  // namespace tilefall::platform
