/*
 * Builds a test name in one pass over the text: skipped characters only set a flag, and the
 * underscore is written when the next kept character arrives.
 */
#include "support/case_names.h"

#include <cctype>

namespace tilefall::testing {

std::string CaseName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (size_t i = 0; i < text.size(); ++i) {
    // The character functions need a non-negative value, which a plain char may not be.
    const unsigned char c = text[i];
    const bool minus = c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]));
    if (!std::isalnum(c) && !minus) {
      gap = true;
      continue;
    }
    // A run at either end leaves no underscore: "(a b)" gives "a_b".
    if (gap && !name.empty()) name += '_';
    gap = false;
    if (minus)
      name += "minus";
    else
      name += static_cast<char>(c);
  }
  // GoogleTest does not accept an empty name.
  return name.empty() ? "empty" : name;
}

}  // namespace tilefall::testing
