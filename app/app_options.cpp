/*
 * Turns the command line into either a filled AppOptions or an exit code. Options are bound by
 * reference to the fields of one local struct, so parsing writes straight into it and an option
 * left out keeps its field's default. The struct is returned only after the parse says the program
 * should go on.
 */
#include "app_options.h"

#include <limits>

#include "cli/assets_location.h"
#include "cli/command_line.h"

namespace tilefall::app {

std::variant<AppOptions, int> ParseOptions(int argc, char** argv) {
  AppOptions options;
  // This goes before the parse because CLI11 writes the field only when --assets or the
  // environment variable supplies a value; otherwise the folder found here stands.
  options.assetsDir = cli::DefaultAssetsDir();
  cli::CommandLine commandLine("tilefall", "Tilefall, a rhythm game: tap the falling tiles in time with the song.");
  CLI::App& app = commandLine.app();
  app.add_option("--data-dir", options.dataDir,
                 "Folder of the player's data: profile, settings, caches, log (default: "
                 "$XDG_DATA_HOME/tilefall, else ~/.local/share/tilefall)")
      ->type_name("DIR")
      ->check(cli::NonEmpty());
  app.add_option("--assets", options.assetsDir,
                 "Folder of the packed content (default: $TILEFALL_ASSETS, else ../share/tilefall next to the "
                 "executable, else the build's own assets, else ./assets)")
      ->type_name("DIR")
      ->check(cli::NonEmpty())
      ->envname("TILEFALL_ASSETS");
  app.add_flag("--headless", options.headless, "Run without a window, drawing nothing");
  // The range starts at 0, so the field's own -1, which means no limit, cannot be typed: `--frames
  // -1` is a usage error, and leaving the option out is how to run until quit.
  cli::AddWholeNumber(app, "--frames", options.frames, 0, std::numeric_limits<int64_t>::max(),
                      "Quit after N frames, with the same saves as closing the window");
  app.add_flag("--autoplay", options.autoplay, "A player bot hits every tile (demos and end-to-end tests)");
  app.add_option("--screenshot", options.screenshot, "Write the last frame to FILE as PNG before quitting")
      ->type_name("FILE")
      ->check(cli::NonEmpty());
  app.add_flag("--no-focus-pause", options.noFocusPause,
               "Keep running when the window loses the focus (else the game pauses until it has it back)");
  app.add_option("--play", options.playStoreId, "Go straight into a run of the packed song STOREID")
      ->type_name("STOREID")
      ->check(cli::NonEmpty());
  app.add_flag("--realtime", options.realtime,
               "Headless: keep frames to the wall clock (default: frames of 1/60 s as fast as they can run)");
  app.add_option("--state-file", options.stateFile,
                 "Keep FILE up to date with the game's state (screens, controls, profile, run)")
      ->type_name("FILE")
      ->check(cli::NonEmpty());
  // These statuses are plain text, so keep them in step with kExitFailure and kExitUsage.
  app.footer(
      "Environment: TILEFALL_ASSETS is the packed content folder when --assets is not given.\n"
      "Quit with the window's close button, Ctrl+C, SIGTERM or SIGHUP (a closed terminal): all save the same way.\n"
      "Exit status: 0 done, 1 the game could not start or its work failed (one line on standard error), "
      "2 a wrong command line.");

  // The test is whether a code is present, not whether it is nonzero: --help gives 0 and must
  // still end the program.
  if (auto exitCode = commandLine.Parse(argc, argv)) return *exitCode;
  return options;
}

}  // namespace tilefall::app
