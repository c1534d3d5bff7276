#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal closed) ask the game to quit, SIGHUP
// unless the game was started with it ignored (nohup). The handler only records
// the first signal; the frame loop reads it and leaves through the same path as a
// closed window, so the same saves happen. The same signal again while quitting
// ends the process at once.
namespace tilefall::app {

// Installs the handlers and forgets any earlier request.
void InstallQuitSignals();
// The signal that asked to quit, 0 while none has.
int QuitSignal();

}  // namespace tilefall::app
