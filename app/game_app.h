#pragma once
#include "app_options.h"

namespace tilefall::app {

// Sets the platform up from the options, runs the frame loop, shuts down. Returns the exit code.
int RunGame(const AppOptions& options);

}  // namespace tilefall::app
