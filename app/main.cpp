// The game. Runs in a window (or headless) until the player quits, a quit signal
// arrives or --frames is reached.
#include <variant>

#include "app_options.h"
#include "game_app.h"

int main(int argc, char** argv) {
  auto parsed = tilefall::app::ParseOptions(argc, argv);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  return tilefall::app::RunGame(std::get<tilefall::app::AppOptions>(parsed));
}
