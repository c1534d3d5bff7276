#pragma once
// The game's state for a host page that reads it (in a browser,
// window.tilefall.state()): the same JSON text a state file holds, made when the
// page asks, between frames. Where no page reads it, nothing is kept.
#include <functional>
#include <string>

namespace tilefall::platform {

bool PageReadsState();

// What the page gets when it asks; an empty function withdraws it (the session ended).
void SetPageState(std::function<std::string()> state);

}  // namespace tilefall::platform
