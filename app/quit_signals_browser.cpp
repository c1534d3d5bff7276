// The browser form: a page gets no signals. Closing the tab is the page's
// pagehide, where the page copies the data folder to IndexedDB.
#ifdef __EMSCRIPTEN__
#include "quit_signals.h"

namespace tilefall::app {

void InstallQuitSignals() {}

int QuitSignal() { return 0; }

}  // namespace tilefall::app
#endif
