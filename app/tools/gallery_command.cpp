// tilefall-tools gallery --out DIR: every screen and popup of the game in each of
// its states, languages and window sizes, drawn headless, written as pictures and
// contact sheets, and checked.
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "gallery/gallery_run.h"
#include "platform/application.h"
#include "tools/commands.h"

namespace tilefall::tools {
namespace {

constexpr const char* kName = "gallery";

// The lists stay raw text until RunGalleryCommand splits them; an empty string means the option
// was not given.
struct GalleryArguments {
  std::string outDir;
  std::string languages;
  std::string sizes;
  std::string knownFindings;
  std::string assetsDir;
};

// Empty items are dropped, so "English,,Japanese," gives two names and an empty string gives an
// empty list. Spaces are kept: "English, Japanese" yields a second name that starts with a space.
std::vector<std::string> SplitList(const std::string& list) {
  std::vector<std::string> items;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) items.push_back(item);
  return items;
}

int RunGalleryCommand(const GalleryArguments& arguments) {
  // No display and no sound device: the software renderer draws into memory.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // The final 0 tells setenv not to overwrite, so a driver already named in the environment wins.
  // Both variables are set before the gallery runs, since SDL reads them when it starts its video
  // and audio.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::Application::SetAssetsPath(arguments.assetsDir);
  gallery::GalleryOptions options;
  options.outDir = arguments.outDir;
  options.languages = SplitList(arguments.languages);
  options.knownFindings = arguments.knownFindings;
  // No sizes given means the defaults, while a list that does not parse ends the command. As this
  // is checked here and not by the option parser, a bad list exits with status 1 rather than 2.
  if (arguments.sizes.empty()) {
    options.sizes = gallery::kDefaultSizes;
  } else if (const auto sizes = gallery::ParseWindowSizes(arguments.sizes)) {
    options.sizes = *sizes;
  } else {
    return Fail(kName, "--sizes takes WIDTHxHEIGHT,… (e.g. 540x960,1920x1080), not \"" + arguments.sizes + "\"");
  }
  // The gallery's own return value becomes the exit status; it gets standard output and standard
  // error as separate streams, so findings need not mix with the JSON summary.
  return gallery::RunGallery(options, std::cout, std::cerr);
}

CommandRun Define(CLI::App& command) {
  // The options bind to members of this object and are filled after Define returns, so the
  // returned function shares ownership of it.
  auto arguments = std::make_shared<GalleryArguments>();
  command.add_option("--out", arguments->outDir, "The folder the pictures and sheets are written to")
      ->type_name("DIR")
      ->required();
  command.add_option("--languages", arguments->languages,
                     "Languages by their column names in the localisation table (e.g. English,Japanese); "
                     "every language when not given")
      ->type_name("LIST");
  command.add_option("--sizes", arguments->sizes, "Window sizes (default 540x960,1080x1920,1920x1080)")
      ->type_name("WxH,…");
  // Without this option the path stays empty and is handed on as such.
  command.add_option("--known-findings", arguments->knownFindings,
                     "The reviewed list of findings let pass while they are mended")
      ->type_name("FILE");
  AddAssetsOption(command, arguments->assetsDir);
  command.footer(
      "Writes DIR/<screen>/<state>__<Language>__<W>x<H>.png and DIR/sheets/<screen>.png and prints a JSON summary; "
      "each finding is one line on standard error.");
  return [arguments] { return RunGalleryCommand(*arguments); };
}

const ToolCommandRegistration kRegistration{
    {kName, "Draw every screen in every state, language and window size, and check what is drawn", Define}};

}  // namespace
}  // namespace tilefall::tools
