// The browser form of display_present.cpp: the page's canvas is the display, and
// SDL draws on it through its emscripten video driver.
#ifdef __EMSCRIPTEN__
#include "platform/display_present.h"

namespace tilefall::platform {

std::optional<std::string> MissingDisplay() { return std::nullopt; }

}  // namespace tilefall::platform
#endif
