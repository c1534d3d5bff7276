#pragma once
// Outside text as a message may quote it: valid UTF-8 is kept, and every byte
// that is not part of a well-formed sequence, and every control character,
// becomes \xNN. A damaged file then never puts a raw byte into the log, nor into
// the files that repeat the log (the state file's "errors").
#include <string>
#include <string_view>

namespace tilefall::platform {

std::string PrintableText(std::string_view text);

}  // namespace tilefall::platform
