// The desktop form; a page has no signals (quit_signals_browser.cpp).
#ifndef __EMSCRIPTEN__
#include "quit_signals.h"

#include <atomic>
#include <csignal>

namespace tilefall::app {
namespace {

std::atomic<int> quitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch a lock-free atomic");

// The first signal is the reason the game quits; later ones do not rename it.
void OnQuitSignal(int signal) {
  int none = 0;
  quitSignal.compare_exchange_strong(none, signal, std::memory_order_relaxed);
}

}  // namespace

void InstallQuitSignals() {
  quitSignal.store(0, std::memory_order_relaxed);
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // One request to quit; the next signal takes the default action, so a stuck
  // shutdown can still be interrupted.
  action.sa_flags = SA_RESETHAND;
  // Installed before the window opens: SDL then leaves these signals to us.
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  // A closed terminal: the player is gone, but the session is saved all the same.
  // A game started to outlive its terminal (nohup: hang-ups ignored) keeps
  // ignoring them.
  struct sigaction inherited {};
  if (sigaction(SIGHUP, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
    sigaction(SIGHUP, &action, nullptr);
}

int QuitSignal() { return quitSignal.load(std::memory_order_relaxed); }

}  // namespace tilefall::app
#endif
