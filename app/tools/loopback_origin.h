#pragma once
// Which page origins the development file host lets read its answers: a page
// served from this machine's loopback address (the game in a browser, on
// another port of 127.0.0.1 or localhost). Any other site gets no
// Access-Control-Allow-Origin, so a page elsewhere cannot read the folder.
#include <string_view>

namespace tilefall::tools {

// True for exactly "http://127.0.0.1" or "http://localhost", each with or
// without ":<port>" (1-65535, digits only).
bool IsLoopbackOrigin(std::string_view origin);

}  // namespace tilefall::tools
