#include "session_end.h"

#include <string>

#include "platform/debug.h"
#include "platform/engine.h"

namespace tilefall::app {

using platform::Engine;

void EndSession(std::string_view reason, int64_t frames, const std::function<void()>& beforeTeardown) {
  Debug::Log("Tilefall quitting (" + std::string(reason) + "): saving");
  Engine::Instance().SetApplicationPaused(true);
  if (beforeTeardown) beforeTeardown();
  Engine::ResetWorld();
  Debug::Log("Tilefall stopped after " + std::to_string(frames) + " frames");
}

}  // namespace tilefall::app
