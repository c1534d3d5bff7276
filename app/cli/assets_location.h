#pragma once
// Where the packed content is when neither --assets nor $TILEFALL_ASSETS names
// it: next to the executable as installed (`<prefix>/bin/tilefall` reads
// `<prefix>/share/tilefall`, so an unpacked package runs from anywhere), else the
// source tree's assets of the build the executable comes from, else ./assets.
#include <string>

namespace tilefall::cli {

std::string DefaultAssetsDir();

// The same search from a given executable path and build-tree folder (tests).
std::string FindAssetsDir(const std::string& executable, const std::string& buildTreeAssets);

}  // namespace tilefall::cli
