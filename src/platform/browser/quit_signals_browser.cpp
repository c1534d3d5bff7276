// The browser form of app/quit_signals.cpp: a page gets no signals, so none ever
// asks the game to quit. Closing the tab is the page's pagehide, where the page
// copies the data folder to IndexedDB.
#ifdef __EMSCRIPTEN__
namespace tilefall::app {

void InstallQuitSignals() {}

int QuitSignal() { return 0; }

}  // namespace tilefall::app
#endif
