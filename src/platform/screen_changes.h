#pragma once
// A count that moves whenever a scene or a screen layout is built or goes. The
// renderer compares it once a frame to know when the pictures in use may have
// changed (and only then looks for which), so a frame that changes no screen
// costs one comparison.
#include <cstdint>

namespace tilefall::platform::screen_changes {

void Note();
uint64_t Count();

}  // namespace tilefall::platform::screen_changes
