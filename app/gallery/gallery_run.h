#pragma once
// The whole gallery: every state of every screen, in each language and window
// size asked for, drawn from the composed game, written as pictures and contact
// sheets and checked by every rule.
#include <ostream>
#include <string>
#include <vector>

#include "gallery/window_size.h"

namespace tilefall::gallery {

struct GalleryOptions {
  std::string outDir;
  std::vector<std::string> languages;  // empty: every language of the table
  std::vector<WindowSize> sizes;
  std::string knownFindings;           // the reviewed list of findings let pass; empty: none
};

inline const std::vector<WindowSize> kDefaultSizes{{540, 960}, {1080, 1920}, {1920, 1080}};

// Writes OUT/<screen>/<state>__<Language>__<W>x<H>.png and OUT/sheets/<screen>.png,
// prints the JSON summary on `out` and one line per finding on `err`. 0 when every
// check holds (or is on the known list), 1 otherwise.
int RunGallery(const GalleryOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tilefall::gallery
