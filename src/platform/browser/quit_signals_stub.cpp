// The game's quit signals in the page until the browser's form takes this file's
// place: a page gets no signals, so none ever asks the game to quit.
namespace tilefall::app {

void InstallQuitSignals() {}
int QuitSignal() { return 0; }

}  // namespace tilefall::app
