// The desktop form: no page reads the state (the state file does, --state-file).
#ifndef __EMSCRIPTEN__
#include "platform/page_state.h"

namespace tilefall::platform {

bool PageReadsState() { return false; }

void SetPageState(std::function<std::string()>) {}

}  // namespace tilefall::platform
#endif
