#pragma once
// The one way the game ends a session, whatever asked it to quit (the window's
// close button, SIGINT, SIGTERM or SIGHUP, --frames reached): every component hears that
// the application pauses, which is when the profile and settings save, the
// preferences are flushed to their file, and then the world is torn down.
#include <cstdint>
#include <functional>
#include <string_view>

namespace tilefall::app {

// `beforeTeardown` lets go of what the session holds outside the world (a run
// started from the command line) once everything has saved.
void EndSession(std::string_view reason, int64_t frames, const std::function<void()>& beforeTeardown = {});

}  // namespace tilefall::app
