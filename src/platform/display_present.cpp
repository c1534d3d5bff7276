// The desktop form: a window opens on an X or Wayland display, or on the video
// driver SDL_VIDEODRIVER names.
#ifndef __EMSCRIPTEN__
#include "platform/display_present.h"

#include <cstdlib>

namespace tilefall::platform {
namespace {

bool IsSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

std::optional<std::string> MissingDisplay() {
  if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER")) return std::nullopt;
  return "No display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
}

}  // namespace tilefall::platform
#endif
