/*
 * Ends the session in a fixed order: components react to the pause first, so preferences they
 * change then are still included in the flush.
 */
#include "session_end.h"

#include <string>

#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"

namespace tilefall::app {

using platform::Engine;
using platform::PlayerPrefs;

void EndSession(std::string_view reason, int64_t frames, const std::function<void()>& beforeTeardown) {
  Debug::Log("Tilefall quitting (" + std::string(reason) + "): saving");
  Engine::Instance().SetApplicationPaused(true);
  PlayerPrefs::Save();
  // Runs while the world still exists, because the final state file is written from live objects.
  if (beforeTeardown) beforeTeardown();
  Engine::ResetWorld();
  Debug::Log("Tilefall stopped after " + std::to_string(frames) + " frames");
}

}  // namespace tilefall::app
