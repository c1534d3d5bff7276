#ifdef __EMSCRIPTEN__
#include "platform/browser/open_link_browser.h"

#include <emscripten.h>

namespace tilefall::platform {

bool OpenLinkInPage(const std::string& url) {
  // A blocked pop-up is no failure of the game's: it is the player's browser setting.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
  return true;
}

}  // namespace tilefall::platform
#endif
