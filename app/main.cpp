// The game. Runs in a window (or headless) until the player quits or --frames is reached.
#include "app_options.h"
#include "game_app.h"

int main(int argc, char** argv) {
  auto options = tilefall::app::ParseOptions(argc, argv);
  if (!options) return 2;
  return tilefall::app::RunGame(*options);
}
