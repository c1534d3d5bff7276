#pragma once
// The JSON parse helper for the layers above the platform (include only in mapping
// .cpp files: this pulls in the whole JSON library); one definition, in
// platform/json_parse.h, so every reader refuses the same texts.
#include "platform/json_parse.h"

namespace tilefall {

using platform::kJsonNumberOutOfRange;
using platform::ParseJsonOrDiscarded;
using platform::ParseJsonOrThrow;
using platform::ParseJsonText;

}  // namespace tilefall
