#pragma once
// Links from a page: a new browsing context by window.open, with no way back to
// the game's page (noopener). The caller has already checked the link.
#include <string>

namespace tilefall::platform {

bool OpenLinkInPage(const std::string& url);

}  // namespace tilefall::platform
