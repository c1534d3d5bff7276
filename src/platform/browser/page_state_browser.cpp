// The browser form: the page calls tilefall_page_state() (exported to the page's
// script) and parses the text it returns; the text stays valid until the next call.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <utility>

#include "platform/page_state.h"

namespace tilefall::platform {
namespace {

std::function<std::string()>& PageState() {
  static std::function<std::string()> state;
  return state;
}

}  // namespace

bool PageReadsState() { return true; }

void SetPageState(std::function<std::string()> state) { PageState() = std::move(state); }

}  // namespace tilefall::platform

// "null" before the game starts and after it ended.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tilefall_page_state() {
  static std::string text;
  const auto& state = tilefall::platform::PageState();
  text = state ? state() : std::string("null");
  return text.c_str();
}
#endif
