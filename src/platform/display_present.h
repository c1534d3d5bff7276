#pragma once

#include <optional>
#include <string>

namespace tilefall::platform {

// Why no window can open here, or nothing when one can: on the desktop a window
// needs DISPLAY or WAYLAND_DISPLAY, or a video driver chosen through
// SDL_VIDEODRIVER; in a page the canvas is always there.
std::optional<std::string> MissingDisplay();

}  // namespace tilefall::platform
